// What the saver form asks of the window it draws in: showing it, its surface, the backdrop, the
// pointer, input and painting. Plain values only: pixels with the surface's density, colours
// packed.
#pragma once

#include <cstdint>
#include <optional>

#include "app/Outcome.h"
#include "geometry/Pixels.h"
#include "geometry/PointerPlace.h"
#include "geometry/Twips.h"

// The surface the saver covers: the screen, every output, or a host's window.
struct SurfaceMetrics {
    PixelSize size;
    PixelScale scale;

    double WidthTwips() const { return scale.TwipsX(size.width); }
    double HeightTwips() const { return scale.TwipsY(size.height); }
};

class SaverWindow {
public:
    virtual ~SaverWindow() = default;

    // Shows the window modeless over its whole surface; on a surface of no size, as small as can
    // still take input.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Puts the window into the topmost band without moving, resizing or showing it; true if it
    // took.
    virtual bool SetTopmost() = 0;
    // The surface as it is now; read at every use, since monitors come and go.
    virtual SurfaceMetrics Surface() const = 0;
    // Where the maker's name's bottom-right corner goes, in pixels from the surface's top-left:
    // the surface's own corner unless part of it is not seen (monitors of different sizes).
    virtual PixelPoint NameCorner() const {
        const PixelSize size = Surface().size;
        return PixelPoint{size.width, size.height};
    }
    // Where the pointer is, in the window's pixels or the layout's finer units, as its reports
    // to Form_MouseMove will give it; none where the platform does not say.
    virtual std::optional<PointerPlace> PointerPosition() const { return std::nullopt; }
    // The colour shown wherever the picture does not reach.
    virtual void SetBackColour(int32_t packedColour) = 0;
    // Takes a desktop snapshot as the window's picture; on failure keeps the one it has and says
    // why.
    virtual Status TakeSnapshot() = 0;
    // Waits until the window shows its picture on the screen; false if it never did.
    virtual bool WaitUntilShown() = 0;
    // The pointer's display counter moved: shown or blank over the window.
    virtual void PointerVisibilityChanged(bool visible) = 0;
    // Takes the keyboard and the pointer for this window (full screen only); while another
    // program holds them it keeps trying, for as long as the saver runs.
    virtual void GrabInput() = 0;
    // Paints, at once, what changed in the glyph field since the last frame.
    virtual void PaintFrame() = 0;
    // Everything shown counts as painted and the whole surface is painted anew.
    virtual void Repaint() = 0;
};
