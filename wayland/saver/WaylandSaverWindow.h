// The saver window on Wayland: carries out what the saver form asks of its window with the
// surfaces over the outputs, hands the seat's keys and pointer to the form's handlers, and
// paints the backdrop, the glyphs and the maker's name into the surfaces' buffers.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/Variables.h"
#include "app/Warning.h"
#include "platform/PointerCounter.h"
#include "qt/platform/Picture.h"
#include "qt/platform/ScreenMetrics.h"
#include "qt/saver/GlyphScene.h"
#include "saver/SaverForm.h"
#include "saver/SaverWindow.h"
#include "wayland/saver/OutputCover.h"
#include "wayland/saver/SeatInput.h"
#include "wayland/saver/ShmFramePainter.h"

class WaylandConnection;

class WaylandSaverWindow final : private SaverWindow {
public:
    enum class Surface {
        Overlay,     // /s: the overlay layer on every output, input ends it
        Background,  // -root: the background layer on every output, no input
        FullScreen,  // /s where the compositor has no layer shell: full-screen toplevels
        Window,      // --window: one ordinary window
    };

    // endProgram ends the program at once with a status; the form calls it once, on unload.
    WaylandSaverWindow(WaylandConnection& connection, Surface surface, Variables& variables,
                       PointerCounter& pointer, std::function<void(int)> endProgram,
                       WarningSink warn);
    ~WaylandSaverWindow() override;

    void RunPath() { form_.RunPath(); }
    SaverForm& Form() { return form_; }

private:
    // SaverWindow
    void Show() override;
    void Hide() override {}
    bool SetTopmost() override;
    double SurfaceWidthTwips() const override { return metrics_.WidthTwips(); }
    double SurfaceHeightTwips() const override { return metrics_.HeightTwips(); }
    double NameCornerXTwips() const override;
    double NameCornerYTwips() const override;
    void SetBackColour(int32_t packedColour) override;
    Status TakeSnapshot() override;
    bool WaitUntilShown() override;
    void PointerVisibilityChanged(bool visible) override;
    void StartTimer(int intervalMs) override { Timer1_.start(intervalMs); }
    void StopTimer() override { Timer1_.stop(); }
    void ProcessPendingEvents() override;
    void RequestFrame(int delayMs) override { frameTimer_.start(delayMs); }
    void PaintFrame() override;
    void Repaint() override;
    double RefreshRateHz() const override { return cover_.RefreshRateHz(); }
    double MonotonicMs() const override;
    void GrabInput() override {}  // the overlay's keyboard is exclusive; the pointer follows
    void ShowSettingsDialog() override {}
    void EndProgram(int status) override;

    // The outputs or the window changed: the field's surface follows.
    void AreaChanged();
    void PaintRects(QImage& image, QPoint origin, const std::vector<QRect>& rects);
    void UpdateLabel();

    WaylandConnection& connection_;
    Surface surface_;
    std::function<void(int)> endProgram_;
    WarningSink warn_;
    ScreenMetrics metrics_;
    GlyphScene scene_;
    ShmFramePainter painter_;
    OutputCover cover_;
    SeatInput input_;
    SaverForm form_;
    QTimer Timer1_;
    QTimer frameTimer_;
    QElapsedTimer clock_;
};
