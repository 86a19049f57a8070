// Paints the glyph field into a 32-bit DIB: one premultiplied sprite per distinct look, made once
// with GDI from the embedded font and blended over the DIB's pixels as AlphaBlend would, and the
// damage from the glyphs' ink (GlyphDamage), so a frame repaints little more than the ink.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GraphicsLayer.h"
#include "saver/GlyphDamage.h"
#include "saver/GlyphField.h"
#include "saver/GlyphLooks.h"
#include "win32/PictographFontGdi.h"

// The pixels of a top-down 32-bit DIB section, one row after another.
struct DibPixels {
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
};

class GlyphPainterGdi {
public:
    GlyphPainterGdi(PictographFontGdi& font, const ScreenTwips& scale);
    ~GlyphPainterGdi();
    GlyphPainterGdi(const GlyphPainterGdi&) = delete;
    GlyphPainterGdi& operator=(const GlyphPainterGdi&) = delete;

    // Where a glyph's label lies, in pixels of the window.
    RECT LabelRect(const Glyph& glyph) const;
    // What changed since the last call, within width x height; the places count as painted.
    const std::vector<PixelRect>& TakeDamage(const GlyphField& field, int width, int height);
    // Draws every shown glyph that meets the part into target, in object order, clipped to it;
    // GDI work on the target must be flushed first.
    void Paint(const DibPixels& target, const RECT& part, const GlyphField& field);
    // The same for the parts the last TakeDamage gave, the glyphs where it took them to be:
    // each glyph's place worked out once, not once per part. With fill, each part is first
    // filled with that pixel (0x00RRGGBB), no GDI work needed on the target before.
    void PaintDamage(const DibPixels& target, const std::vector<PixelRect>& parts,
                     const uint32_t* fill = nullptr) const;

private:
    struct Sprite {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ previous = nullptr;
        const uint32_t* bits = nullptr;  // premultiplied BGRA of the ink, size.cx per row
        POINT offset{};                  // of the ink within the label
        SIZE size{};                     // of the ink; empty when the look has none
        ~Sprite();
    };
    std::shared_ptr<Sprite> MakeSprite(const Glyph& glyph) const;
    void Sync(const GlyphField& field);
    RECT InkRect(size_t i, const Glyph& glyph) const;
    static void Blend(const DibPixels& target, const Sprite& sprite, const RECT& ink,
                      const RECT& cut);
    static bool Shown(const GlyphField& field, size_t i);

    PictographFontGdi& font_;
    const ScreenTwips& scale_;
    SpritesByLook<std::shared_ptr<Sprite>> spriteOf_;  // per glyph, one sprite per look
    GlyphDamage damage_;
    std::vector<PixelRect> ink_;
};
