// Where a glyph's label lies on the surface in pixels, and the size a self-sizing label takes in
// twips: the arithmetic every front end paints and measures glyphs with.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/Pixels.h"
#include "geometry/Twips.h"
#include "ports/GlyphFont.h"
#include "saver/GlyphField.h"

// A glyph's label in pixels: its place rounded down, as a window's is, and its size, which was
// measured in whole pixels, to the nearest.
PixelRect LabelPixels(const Glyph& glyph, const PixelScale& scale);

// Label sizes in twips from the front end's font, measured in pixels once per character and pixel
// size. The scale is read at every measurement.
class LabelSizes final : public GlyphMeasure {
public:
    LabelSizes(GlyphFont& font, const PixelScale& scale) : font_(font), scale_(scale) {}

    TwipsSize Measure(uint8_t code, int16_t points) override;

private:
    GlyphFont& font_;
    const PixelScale& scale_;
    // Label sizes for the last pixel size asked for; width < 0 means not measured yet.
    int cachedPixelSize_ = -1;
    std::array<PixelSize, 256> cache_{};
};
