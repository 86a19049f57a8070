// Glyph labels in pixels and their measured sizes in twips.
#include "saver/LabelGeometry.h"

#include <algorithm>

#include "saver/PictographTable.h"

// Turns a glyph's twips into the pixel rectangle it paints in and, the other way, a character's
// pixel measurement into twips, caching measurements for one font size at a time.
PixelRect LabelPixels(const Glyph& glyph, const PixelScale& scale) {
    return PixelRect{scale.PlaceX(glyph.left), scale.PlaceY(glyph.top),
                     std::max(scale.SizeX(glyph.width), 0), std::max(scale.SizeY(glyph.height), 0)};
}

TwipsSize LabelSizes::Measure(uint8_t code, int16_t points) {
    const int pixelSize = scale_.FontPixels(points);
    // The starting -1 differs from a real pixel size, so the first call also marks all 256 entries
    // unmeasured.
    if (pixelSize != cachedPixelSize_) {
        cache_.fill(PixelSize{-1, -1});
        cachedPixelSize_ = pixelSize;
    }
    PixelSize& pixels = cache_[code];
    if (pixels.width < 0) pixels = font_.MeasureLabel(ShownCharacter(code), pixelSize);
    return {static_cast<float>(scale_.TwipsX(pixels.width)),
            static_cast<float>(scale_.TwipsY(pixels.height))};
}
