// The saver window on Wayland: carries out what the saver form asks of its window and its event
// loop with the surfaces over the outputs, hands the seat's keys and pointer to the form's
// handlers, and paints the backdrop, the glyphs and the maker's name into the surfaces' buffers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/Variables.h"
#include "app/Warning.h"
#include "linux/SaverFrontEnd.h"
#include "ports/ProgramEnd.h"
#include "ports/SaverWindow.h"
#include "qtlayer/GlyphScene.h"
#include "qtlayer/QtSaverLoop.h"
#include "qtlayer/ScreenMetrics.h"
#include "saver/SaverForm.h"
#include "system/PointerCounter.h"
#include "wayland/saver/OutputCover.h"
#include "wayland/saver/PointerReports.h"
#include "wayland/saver/SeatInput.h"
#include "wayland/saver/ShmFramePainter.h"

class WaylandConnection;

class WaylandSaverWindow final : private SaverWindow, private ProgramEnd {
public:
    // endProgram ends the program at once with a status; the form calls it once, on unload.
    WaylandSaverWindow(WaylandConnection& connection, WaylandSurface surface, Variables& variables,
                       PointerCounter& pointer, std::function<void(int)> endProgram,
                       WarningSink warn);
    ~WaylandSaverWindow() override;

    SaverForm& Form() { return form_; }
    // The frames so far and what they cost in pixels.
    FrameFigures Figures() const;

private:
    // SaverWindow
    void Show() override;
    void Hide() override {}
    bool SetTopmost() override;
    SurfaceMetrics Surface() const override { return metrics_.Surface(); }
    PixelPoint NameCorner() const override { return cover_.NameCorner(); }
    std::optional<PointerPlace> PointerPosition() const override { return reports_.Place(); }
    void SetBackColour(int32_t packedColour) override { painter_.SetBackColour(packedColour); }
    Status TakeSnapshot() override;
    bool WaitUntilShown() override;
    void PointerVisibilityChanged(bool visible) override { input_.SetPointerHidden(!visible); }
    void GrabInput() override {}  // the overlay's keyboard is exclusive; the pointer follows
    void PaintFrame() override;
    void Repaint() override;
    // ProgramEnd
    void EndProgram(int status) override;

    // The outputs or the window changed: the field's surface follows.
    void AreaChanged();
    void PaintRects(const Canvas& pixels, PixelPoint origin, double scale,
                    const std::vector<QRect>& rects);
    void UpdateLabel();

    WaylandConnection& connection_;
    WaylandSurface surface_;
    std::function<void(int)> endProgram_;
    WarningSink warn_;
    ScreenMetrics metrics_;
    SurfaceScreen screen_;
    GlyphScene scene_;
    ShmFramePainter painter_;
    OutputCover cover_;
    PointerReports reports_;
    SeatInput input_;
    QtSaverLoop loop_;
    SaverForm form_;
    bool shown_ = false;
    int64_t inkPixels_ = 0;
};
