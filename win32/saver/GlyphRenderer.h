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
    // What changed since the last call, within the surface; the places count as painted.
    const std::vector<PixelRect>& TakeDamage(const GlyphField& field, PixelSize surface) {
        return sprites_.TakeRows(field, surface);
    }
    // Draws every shown glyph that meets the part into target, in object order, clipped to it;
    // GDI work on the target must be flushed first.
    void Paint(const Canvas& target, const PixelRect& part, const GlyphField& field);
    // The same for the parts the last TakeDamage gave, the glyphs where it took them to be. With
    // fill, each part is first filled with that pixel (0x00RRGGBB), no GDI work needed on the
    // target before.
    void PaintDamage(const Canvas& target, const std::vector<PixelRect>& parts,
                     std::optional<uint32_t> fill);

private:
    // The premultiplied pixels of a look's ink, its width a row.
    using Pixels = std::shared_ptr<const std::vector<uint32_t>>;
    static GlyphSprite<Pixels> MakeSprite(const Glyph& glyph, PixelSize label, int pixelSize);
    static void BlendAll(const Canvas& target, const PixelRect& part,
                         const std::vector<GlyphSprites<Pixels>::Placed>& placed);

    const PixelScale& scale_;
    GlyphSprites<Pixels> sprites_;
};
