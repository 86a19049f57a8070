// What lies under the glyphs: the desktop picture, unscaled, with its origin where the desktop
// context's is (the primary monitor's top-left), and the back colour wherever it does not reach.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "geometry/Pixels.h"
#include "ports/GraphicsLayer.h"
#include "win32/platform/DeviceContexts.h"

class Backdrop {
public:
    // origin: where the picture's top-left lies in the window's pixels.
    explicit Backdrop(PixelPoint origin) : origin_(origin) {}

    void SetColour(int32_t packedColour) { colour_ = packedColour; }
    // The picture to show, none for the colour alone; the picture keeps owning its bitmap.
    void SetPicture(PictureRef picture);
    bool HasPicture() const { return pictureDc_ != nullptr; }
    // The back colour as a pixel in memory (0x00RRGGBB).
    uint32_t ColourPixel() const;

    // Paints one part of the window, in its pixels, into dc with GDI.
    void Paint(HDC dc, const RECT& part) const;

private:
    PixelPoint origin_;
    int32_t colour_ = 0;  // black until told
    PictureRef picture_;
    std::unique_ptr<MemoryDc> pictureDc_;  // declared after the picture it holds, so it goes first
    SIZE pictureSize_{};
};
