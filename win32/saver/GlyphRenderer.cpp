// Sprites drawn with GDI, and the glyph paint over a DIB.
#include "win32/saver/GlyphRenderer.h"

#include <algorithm>
#include <string>

#include "saver/PictographTable.h"
#include "win32/saver/PictographFont.h"

namespace {

constexpr uint32_t kOpaque = 255;

// A top-down 32-bit DIB section.
HBITMAP MakeDib(HDC dc, int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

ConstCanvas PixelsOf(const std::vector<uint32_t>& pixels, const PixelRect& ink) {
    return ConstCanvas(pixels.data(), ink.width, ink.height, ink.width);
}

}  // namespace

GlyphPainterGdi::GlyphPainterGdi(const PixelScale& scale)
    : scale_(scale), sprites_(scale, [this](const Glyph& glyph, PixelSize label) {
          return MakeSprite(glyph, label, scale_.FontPixels(glyph.fontSize));
      }) {}

GlyphSprite<GlyphPainterGdi::Pixels> GlyphPainterGdi::MakeSprite(const Glyph& glyph,
                                                                 PixelSize label, int pixelSize) {
    const int w = label.width;
    const int h = label.height;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = MakeDib(screen, w, h, &bits);
    ReleaseDC(nullptr, screen);
    if (dc == nullptr || bitmap == nullptr || bits == nullptr) {
        if (dc != nullptr) DeleteDC(dc);
        if (bitmap != nullptr) DeleteObject(bitmap);
        return {};
    }
    // White on black gives the coverage of every pixel; the colour is put in afterwards.
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HFONT font = PictographFontGdi::CreateFontForPixels(pixelSize);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT box{0, 0, w, h};
    const std::wstring text = PictographFontGdi::Text(ShownCharacter(glyph.caption));
    // A label clips its text to itself.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
    GdiFlush();
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);

    auto* pixels = static_cast<uint32_t*>(bits);
    const uint32_t red = static_cast<uint32_t>(glyph.foreColour) & 0xFF;
    const uint32_t green = (static_cast<uint32_t>(glyph.foreColour) >> 8) & 0xFF;
    const uint32_t blue = (static_cast<uint32_t>(glyph.foreColour) >> 16) & 0xFF;
    for (int i = 0; i < w * h; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t alpha = std::max({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF});
        // Premultiplied, as the blend takes it.
        pixels[i] = alpha == 0 ? 0
                               : (alpha << 24) | ((red * alpha / kOpaque) << 16) |
                                     ((green * alpha / kOpaque) << 8) | (blue * alpha / kOpaque);
    }
    // Only the inked part is kept: less to blend, and less to repaint when the glyph moves.
    const ConstCanvas whole(pixels, w, h, w);
    const PixelRect ink = InkBounds(whole);
    GlyphSprite<Pixels> sprite;
    if (!ink.Empty()) {
        auto kept = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(ink.width) *
                                                            static_cast<size_t>(ink.height));
        for (int y = 0; y < ink.height; ++y) {
            std::copy_n(whole.Row(ink.top + y) + ink.left, ink.width,
                        kept->data() + static_cast<size_t>(y) * static_cast<size_t>(ink.width));
        }
        sprite = GlyphSprite<Pixels>{std::move(kept), ink};
    }
    DeleteObject(bitmap);
    return sprite;
}

void GlyphPainterGdi::BlendAll(const Canvas& target, const PixelRect& part,
                               const std::vector<GlyphSprites<Pixels>::Placed>& placed) {
    for (const auto& p : placed) {
        if (!p.rect.Intersects(part) || *p.image == nullptr) continue;
        Blend(target, PixelsOf(**p.image, p.rect), PixelPoint{p.rect.left, p.rect.top}, part);
    }
}

void GlyphPainterGdi::Paint(const Canvas& target, const PixelRect& part, const GlyphField& field) {
    if (target.bits == nullptr) return;
    BlendAll(target, part, sprites_.Placements(part.Intersected(target.Bounds()), field));
}

void GlyphPainterGdi::PaintDamage(const Canvas& target, const std::vector<PixelRect>& parts,
                                  const uint32_t* fill) {
    if (target.bits == nullptr) return;
    const auto& placed = sprites_.PlacedAtLastRead();
    // Part by part, so a part's pixels are filled and blended while they are in the cache; the
    // parts never overlap, so no pixel is blended twice and the glyphs keep their order.
    for (const PixelRect& part : parts) {
        if (fill != nullptr) Fill(target, part, *fill);
        BlendAll(target, part, placed);
    }
}
