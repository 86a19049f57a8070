// Sprites drawn with GDI, and the glyph paint over a DIB.
#include "win32/saver/GlyphRenderer.h"

#include <windows.h>

#include <string>

#include "paint/Coverage.h"
#include "saver/PictographTable.h"
#include "win32/platform/DeviceContexts.h"
#include "win32/platform/DibSection.h"
#include "win32/saver/PictographFont.h"

namespace {

ConstCanvas PixelsOf(const std::vector<uint32_t>& pixels, const PixelRect& ink) {
    return ConstCanvas(pixels.data(), ink.width, ink.height, ink.width);
}

}  // namespace

GlyphRenderer::GlyphRenderer(const PixelScale& scale)
    : scale_(scale), sprites_(scale, [this](const Glyph& glyph, PixelSize label) {
          return MakeSprite(glyph, label, scale_.FontPixels(glyph.fontSize));
      }) {}

GlyphSprite<GlyphRenderer::Pixels> GlyphRenderer::MakeSprite(const Glyph& glyph, PixelSize label,
                                                             int pixelSize) {
    const DibSection dib(label);
    const UniqueFont font = PictographFont::FontForPixels(pixelSize);
    {
        MemoryDc dc;
        if (!dib || !dc) return {};
        // White on black gives the coverage of every pixel; the colour is put in afterwards.
        dc.Select(dib.Bitmap());
        dc.Select(font.get());
        SetBkMode(dc.Get(), TRANSPARENT);
        SetTextColor(dc.Get(), RGB(255, 255, 255));
        RECT box{0, 0, label.width, label.height};
        const std::wstring text = PictographFont::Text(ShownCharacter(glyph.caption));
        // A label clips its text to itself.
        DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &box,
                  DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
        GdiFlush();
    }
    TintCoverage(dib.Pixels(), PixelOfPacked(glyph.foreColour));
    // Only the inked part is kept: less to blend, and less to repaint when the glyph moves.
    const PixelRect ink = InkBounds(dib.Pixels());
    if (ink.Empty()) return {};
    auto kept = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(ink.width) *
                                                        static_cast<size_t>(ink.height));
    const Canvas keptPixels{kept->data(), ink.width, ink.height, ink.width};
    Copy(keptPixels, keptPixels.Bounds(), dib.Pixels(), PixelPoint{-ink.left, -ink.top});
    return GlyphSprite<Pixels>{std::move(kept), ink};
}

void GlyphRenderer::BlendAll(const Canvas& target, const PixelRect& part,
                             const std::vector<GlyphSprites<Pixels>::Placed>& placed) {
    for (const auto& p : placed) {
        if (!p.rect.Intersects(part) || *p.image == nullptr) continue;
        Blend(target, PixelsOf(**p.image, p.rect), PixelPoint{p.rect.left, p.rect.top}, part);
    }
}

void GlyphRenderer::Paint(const Canvas& target, const PixelRect& part, const GlyphField& field) {
    if (target.bits == nullptr) return;
    sprites_.Sync(field);
    BlendAll(target, part, sprites_.Placements(part.Intersected(target.Bounds())));
}

void GlyphRenderer::PaintDamage(const Canvas& target, const std::vector<PixelRect>& parts,
                                std::optional<uint32_t> fill) {
    if (target.bits == nullptr) return;
    const auto& placed = sprites_.Painted();
    // Part by part, so a part's pixels are filled and blended while they are in the cache; the
    // parts never overlap, so no pixel is blended twice and the glyphs keep their order.
    for (const PixelRect& part : parts) {
        if (fill) Fill(target, part, *fill);
        BlendAll(target, part, placed);
    }
}
