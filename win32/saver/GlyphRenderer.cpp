// Sprites drawn with GDI, and the ones a part meets.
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

const std::vector<PlacedPixels>& GlyphRenderer::Meeting(const PixelRect& part) {
    meeting_.clear();
    const auto& painted = sprites_.Painted();
    for (const uint32_t i : sprites_.Meeting(part)) {
        const auto& p = painted[i];
        if (*p.image == nullptr) continue;
        meeting_.push_back(
            PlacedPixels{PixelsOf(**p.image, p.rect), PixelPoint{p.rect.left, p.rect.top}});
    }
    return meeting_;
}
