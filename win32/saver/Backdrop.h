// What lies under the glyphs: the desktop picture, unscaled, with its origin where the desktop
// context's is (the primary monitor's top-left), and the back colour wherever it does not reach.
#pragma once

#include <windows.h>

#include <cstdint>

#include "geometry/Pixels.h"
#include "paint/PartComposer.h"
#include "ports/GraphicsLayer.h"
#include "win32/platform/DibSection.h"

class Backdrop {
public:
    // origin: where the picture's top-left lies in the window's pixels.
    explicit Backdrop(PixelPoint origin) : origin_(origin) {}

    void SetColour(int32_t packedColour) { colour_ = packedColour; }
    // The picture to show, none for the colour alone. Its pixels are copied out once, through
    // its palette when it has one, and the picture is let go.
    void SetPicture(PictureRef picture);
    bool HasPicture() const { return static_cast<bool>(picture_); }

    // The colour and the picture as a part is composed over them.
    BackdropPixels Pixels() const;

private:
    PixelPoint origin_;
    int32_t colour_ = 0;  // black until told
    DibSection picture_;
};
