// Paints the glyph field into a 32-bit DIB: one premultiplied sprite per distinct look, drawn
// once with GDI from the embedded font and blended over the DIB's pixels (paint/Canvas). Where
// glyphs lie and what a frame repaints is the core's (GlyphSprites).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "geometry/Twips.h"
#include "paint/Canvas.h"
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
    // Draws every shown glyph that meets the part into target, in object order, clipped to it;
    // GDI work on the target must be flushed first.
    void Paint(const Canvas& target, const PixelRect& part, const GlyphField& field);
    // The same for one part of the last TakeDamage, the glyphs where it took them to be. With
    // fill, the part is first filled with that pixel (0x00RRGGBB), no GDI work needed on the
    // target before. Parts that overlap are each painted whole, so the last one painted wins.
    void PaintPart(const Canvas& target, const PixelRect& part, std::optional<uint32_t> fill);

private:
    // The premultiplied pixels of a look's ink, its width a row.
    using Pixels = std::shared_ptr<const std::vector<uint32_t>>;
    static GlyphSprite<Pixels> MakeSprite(const Glyph& glyph, PixelSize label, int pixelSize);
    // Blends the glyphs of the last take that meet the part.
    void BlendMeeting(const Canvas& target, const PixelRect& part);

    const PixelScale& scale_;
    GlyphSprites<Pixels> sprites_;
};
