// The saver window on Win32: a popup over the whole virtual screen that carries out what the
// saver form asks of its window and hands the window's messages to the form's handlers. The
// loop, the paint and the monitors are parts of their own.
#pragma once

#include <windows.h>

#include "app/Outcome.h"
#include "app/Variables.h"
#include "app/Warning.h"
#include "geometry/Twips.h"
#include "ports/ProgramEnd.h"
#include "ports/SaverWindow.h"
#include "saver/GlyphField.h"
#include "saver/LabelGeometry.h"
#include "saver/SaverForm.h"
#include "system/PointerCounter.h"
#include "system/SystemRandom.h"
#include "win32/platform/DesktopArea.h"
#include "win32/platform/UniqueHandle.h"
#include "win32/saver/MessageLoop.h"
#include "win32/saver/PictographFont.h"
#include "win32/saver/SaverPainter.h"

class frmMain final : private SaverWindow, private ProgramEnd {
public:
    // With countTicks, the benchmark's report counts the ticks.
    frmMain(HINSTANCE instance, Variables& variables, PointerCounter& pointer, WarningSink warn,
            bool countTicks);
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    // Makes the window, hidden; the reason when it cannot be made.
    Status Create();
    // Makes the back buffer now, for the run path, which paints at once; a window that stays
    // hidden never makes one.
    Status PrepareToPaint() { return painter_.MakeBackBuffer(); }
    SaverForm& Form() { return form_; }
    // The messages and timers until an exit rule ends the saver; the status.
    int RunEvents() { return loop_.Run(); }

private:
    // SaverWindow
    void Show() override;
    void Hide() override;
    bool SetTopmost() override;
    SurfaceMetrics Surface() const override {
        return SurfaceMetrics{PixelSize{desktop_.area.width, desktop_.area.height}, scale_};
    }
    PixelPoint NameCorner() const override { return desktop_.nameCorner; }
    void SetBackColour(int32_t packedColour) override;
    Status TakeSnapshot() override;
    bool WaitUntilShown() override;
    std::optional<PointerPlace> PointerPosition() const override;
    void PointerVisibilityChanged(bool visible) override;
    void GrabInput() override;
    void PaintFrame() override;
    void Repaint() override;
    // ProgramEnd
    void EndProgram(int status) override;

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);
    HWND Window() const { return window_.get(); }
    // The window's monitor has a new density (WM_DPICHANGED).
    void Rescale(const PixelScale& scale);

    HINSTANCE instance_;
    DesktopArea desktop_;
    PixelScale scale_;
    SystemRandom random_;
    SystemDayClock clock_;
    PictographFont font_;
    LabelSizes sizes_;
    SurfaceScreen screen_;
    GlyphField field_;
    MessageLoop loop_;
    SaverForm form_;
    SaverPainter painter_;
    // Last, so it goes first, while all its messages reach is still there.
    UniqueWindow window_;
};
