// The saver window on Win32: a popup over the whole virtual screen that carries out what the
// saver form asks of its window, hands the window messages and timers to the form's handlers,
// and paints backdrop, glyphs and the maker's name with GDI through a back buffer.
#pragma once

#include <windows.h>

#include <vector>

#include "app/Variables.h"
#include "app/Warning.h"
#include "geometry/Twips.h"
#include "platform/PointerCounter.h"
#include "platform/SystemRandom.h"
#include "ports/GraphicsLayer.h"
#include "ports/ProgramEnd.h"
#include "ports/SaverLoop.h"
#include "ports/SaverWindow.h"
#include "saver/GlyphField.h"
#include "saver/LabelGeometry.h"
#include "saver/MonitorLayout.h"
#include "saver/SaverForm.h"
#include "win32/saver/GlyphRenderer.h"
#include "win32/saver/PictographFont.h"
#include "win32/saver/TickTimer.h"

class SaverWindowGdi final : private SaverWindow,
                             private SaverLoop,
                             private ProgramEnd,
                             private FieldScreen {
public:
    SaverWindowGdi(HINSTANCE instance, Variables& variables, PointerCounter& pointer,
                   WarningSink warn);
    ~SaverWindowGdi() override;
    SaverWindowGdi(const SaverWindowGdi&) = delete;
    SaverWindowGdi& operator=(const SaverWindowGdi&) = delete;

    // Whether the window and its back buffer could be made.
    bool Made() const { return window_ != nullptr && backBitmap_ != nullptr; }
    SaverForm& Form() { return form_; }
    // The messages and timers until an exit rule ends the saver; the status.
    int RunEvents();

private:
    // SaverWindow
    void Show() override;
    void Hide() override;
    bool SetTopmost() override;
    SurfaceMetrics Surface() const override {
        return SurfaceMetrics{PixelSize{area_.width, area_.height}, scale_};
    }
    PixelPoint NameCorner() const override { return nameCorner_; }
    void SetBackColour(int32_t packedColour) override;
    Status TakeSnapshot() override;
    bool WaitUntilShown() override;
    void PointerVisibilityChanged(bool visible) override;
    void GrabInput() override;
    void PaintFrame() override;
    void Repaint() override;
    // SaverLoop
    void StartTimer(int intervalMs) override;
    void StopTimer() override;
    void ProcessPendingEvents() override;
    void RequestFrame(int delayMs) override;
    double RefreshRateHz() const override;
    double MonotonicMs() const override;
    // ProgramEnd
    void EndProgram(int status) override;
    // FieldScreen
    float WidthTwips() const override { return static_cast<float>(Surface().WidthTwips()); }
    float HeightTwips() const override { return static_cast<float>(Surface().HeightTwips()); }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);
    // Backdrop, glyphs and the maker's name into the back buffer within part.
    void Render(const RECT& part);
    void RenderBackdrop(const RECT& part);
    void RenderLabel(const RECT& part);
    // Where the maker's name lies, in pixels of the window; empty when it is hidden.
    RECT LabelBox() const;
    HRGN DamageRegion(const std::vector<PixelRect>& damage, const RECT& bounds);
    void RenderAll();
    void SetPicture(PictureRef picture);
#ifdef GLIMTUCK_TICK_COUNTER
    void ReportTicks();
#endif

    std::vector<MonitorRect> monitors_;
    MonitorRect area_;
    PixelPoint nameCorner_;
    PixelScale scale_;
    SystemRandom random_;
    SystemDayClock clock_;
    PictographFontGdi font_;
    LabelSizes sizes_;
    GlyphField field_;
    SaverForm form_;
    GlyphPainterGdi painter_;

    HWND window_ = nullptr;
    HDC backDc_ = nullptr;
    HBITMAP backBitmap_ = nullptr;
    HGDIOBJ backPrevious_ = nullptr;
    Canvas backPixels_;
    HFONT labelFont_ = nullptr;
    COLORREF backColour_ = RGB(0, 0, 0);
    std::vector<unsigned char> regionData_;  // kept between frames to spare the allocations

    PictureRef picture_;
    HDC pictureDc_ = nullptr;
    HGDIOBJ picturePrevious_ = nullptr;
    HGDIOBJ picturePalettePrevious_ = nullptr;
    SIZE pictureSize_{};

    MillisecondPeriod period_;
    TickTimer tick_;
    TickTimer frame_;
    bool ended_ = false;
    int status_ = 0;
    LARGE_INTEGER frequency_{};
#ifdef GLIMTUCK_TICK_COUNTER
    TickTimer benchEnd_;
    double benchStartMs_ = 0;
    // Where the thread's time goes, for the benchmark's report.
    struct BenchCounters {
        long long waits = 0, peeks = 0, frames = 0, rects = 0, pixels = 0;
        double waitMs = 0, tickMs = 0, peekMs = 0, frameMs = 0, messageMs = 0;
        double renderMs = 0, glyphMs = 0, blitMs = 0, gdiFlushMs = 0, surfaceFlushMs = 0;
    } bench_;
#endif
};
