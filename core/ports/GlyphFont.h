// What the glyph field asks of the front end's pictograph font: the size a self-sizing label takes
// for one character.
#pragma once

#include "geometry/Pixels.h"

class GlyphFont {
public:
    virtual ~GlyphFont() = default;
    // The label's size in whole pixels for the character `shown` in the glyph font at a pixel
    // size: the character's advance and the font's line height.
    virtual PixelSize MeasureLabel(char32_t shown, int pixelSize) = 0;
};
