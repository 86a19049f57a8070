// The glyph field's sprites for a 32-bit DIB: one premultiplied sprite per distinct look, drawn
// once with GDI from the embedded font, for the core to blend (paint/PartComposer). Where glyphs
// lie and what a frame repaints is the core's (GlyphSprites).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/Twips.h"
#include "paint/PartComposer.h"
#include "saver/GlyphField.h"
#include "saver/GlyphSprites.h"

class GlyphRenderer {
public:
    explicit GlyphRenderer(const PixelScale& scale);

    // Where a glyph's label lies, in pixels of the window.
    PixelRect LabelRect(const Glyph& glyph) const { return sprites_.LabelRect(glyph); }
    // What changed since the last call, within the surface, as each changed glyph's old and new
    // ink (GlyphDamage::TakeInk: the parts may overlap); the places count as painted.
    const std::vector<PixelRect>& TakeDamage(const GlyphField& field, PixelSize surface) {
        return sprites_.TakeInk(field, surface);
    }
    // The sprites of the last TakeDamage that meet part, in object order, where it took them
    // to be. Valid until the next take or call.
    const std::vector<PlacedPixels>& Meeting(const PixelRect& part);

private:
    // The premultiplied pixels of a look's ink, its width a row.
    using Pixels = std::shared_ptr<const std::vector<uint32_t>>;
    static GlyphSprite<Pixels> MakeSprite(const Glyph& glyph, PixelSize label, int pixelSize);

    const PixelScale& scale_;
    GlyphSprites<Pixels> sprites_;
    std::vector<PlacedPixels> meeting_;  // kept between parts to spare the allocations
};
