// The maker's name over the glyphs, drawn with GDI in the window's default face (the system's
// message font: Tahoma 8 pt on a classic desktop) into a sprite of its own, blended like a
// glyph's.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "geometry/Twips.h"
#include "paint/PartComposer.h"
#include "saver/SaverForm.h"
#include "win32/platform/DibSection.h"
#include "win32/platform/UniqueHandle.h"

class AuthorLabelPainter {
public:
    // Reads the label and the scale at every paint.
    AuthorLabelPainter(const AuthorLabel& label, const PixelScale& scale);

    // The name's pixels where it lies in the window, drawn anew when its text, colour, size or
    // face changed; none when it is hidden.
    PlacedPixels Pixels();
    // The scale changed: the face at its new size.
    void Rescaled();

private:
    void Draw(PixelSize size);

    const AuthorLabel& label_;
    const PixelScale& scale_;
    UniqueFont font_;  // none: the stock GUI font
    // The name as last drawn, and what it was drawn from.
    DibSection sprite_;
    std::string caption_;
    int32_t colour_ = 0;
    PixelSize size_;
    bool drawn_ = false;
};
