// Sprites, damage and the glyph paint on GDI.
#include "win32/GlyphPainterGdi.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr uint32_t kOpaque = 255;
constexpr int kCacheLine = 64;
constexpr LONG kRowsAhead = 8;

// A top-down 32-bit DIB section selected into a memory context of its own.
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

// Premultiplied source over destination, each channel rounded as AlphaBlend rounds it.
uint32_t BlendOver(uint32_t destination, uint32_t source, uint32_t alpha) {
    const uint32_t keep = kOpaque - alpha;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t d = (destination >> shift) & 0xFF;
        const uint32_t s = (source >> shift) & 0xFF;
        result |= (s + (d * keep + 127) / kOpaque) << shift;
    }
    return result;
}

}  // namespace

GlyphPainterGdi::Sprite::~Sprite() {
    if (dc != nullptr) {
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
}

GlyphPainterGdi::GlyphPainterGdi(PictographFontGdi& font, const ScreenTwips& scale)
    : font_(font), scale_(scale) {}

GlyphPainterGdi::~GlyphPainterGdi() = default;

bool GlyphPainterGdi::Shown(const GlyphField& field, size_t i) {
    return field.Shown(i);
}

RECT GlyphPainterGdi::LabelRect(const Glyph& glyph) const {
    // The label's own size in whole pixels; its place rounded down, as the window's are.
    const int x = static_cast<int>(std::floor(glyph.left / scale_.twipsPerPixelX));
    const int y = static_cast<int>(std::floor(glyph.top / scale_.twipsPerPixelY));
    const int w = std::max(0, static_cast<int>(std::lround(glyph.width / scale_.twipsPerPixelX)));
    const int h = std::max(0, static_cast<int>(std::lround(glyph.height / scale_.twipsPerPixelY)));
    return RECT{x, y, x + w, y + h};
}

RECT GlyphPainterGdi::InkRect(size_t i, const Glyph& glyph) const {
    const RECT label = LabelRect(glyph);
    if (i >= spriteOf_.size()) return label;  // not synced yet: the whole label
    const Sprite& s = *spriteOf_[i];
    const LONG left = label.left + s.offset.x;
    const LONG top = label.top + s.offset.y;
    return RECT{left, top, left + s.size.cx, top + s.size.cy};
}

std::shared_ptr<GlyphPainterGdi::Sprite> GlyphPainterGdi::MakeSprite(const Glyph& glyph) const {
    auto sprite = std::make_shared<Sprite>();
    const RECT r = LabelRect(glyph);
    const int w = std::max<int>(1, r.right - r.left);
    const int h = std::max<int>(1, r.bottom - r.top);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP label = MakeDib(screen, w, h, &bits);
    ReleaseDC(nullptr, screen);
    if (dc == nullptr || label == nullptr || bits == nullptr) {
        if (dc != nullptr) DeleteDC(dc);
        if (label != nullptr) DeleteObject(label);
        return sprite;
    }
    // White on black gives the coverage of every pixel; the colour is put in afterwards.
    HGDIOBJ oldBitmap = SelectObject(dc, label);
    HFONT font = font_.CreateFontFor(glyph.fontSize);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT box{0, 0, w, h};
    const std::wstring text = PictographFontGdi::Text(glyph.caption);
    // A label clips its text to itself.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
    GdiFlush();
    SelectObject(dc, oldFont);
    DeleteObject(font);

    auto* pixels = static_cast<uint32_t*>(bits);
    const uint32_t red = static_cast<uint32_t>(glyph.foreColour) & 0xFF;
    const uint32_t green = (static_cast<uint32_t>(glyph.foreColour) >> 8) & 0xFF;
    const uint32_t blue = (static_cast<uint32_t>(glyph.foreColour) >> 16) & 0xFF;
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t& p = pixels[y * w + x];
            const uint32_t c = p & 0xFF;
            const uint32_t alpha = std::max({c, (p >> 8) & 0xFF, (p >> 16) & 0xFF});
            if (alpha == 0) {
                p = 0;
                continue;
            }
            // Premultiplied BGRA, as AlphaBlend takes it.
            p = (alpha << 24) | ((red * alpha / kOpaque) << 16) | ((green * alpha / kOpaque) << 8) |
                (blue * alpha / kOpaque);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    SelectObject(dc, oldBitmap);
    if (right < 0) {
        DeleteObject(label);
        DeleteDC(dc);
        return sprite;
    }
    // Only the inked part is kept: less to blend, and less to repaint when the glyph moves.
    const int iw = right - left + 1;
    const int ih = bottom - top + 1;
    void* inkBits = nullptr;
    HBITMAP ink = MakeDib(dc, iw, ih, &inkBits);
    if (ink == nullptr || inkBits == nullptr) {
        DeleteObject(label);
        DeleteDC(dc);
        return sprite;
    }
    auto* inkPixels = static_cast<uint32_t*>(inkBits);
    for (int y = 0; y < ih; ++y) {
        std::copy_n(pixels + (top + y) * w + left, iw, inkPixels + y * iw);
    }
    DeleteObject(label);
    sprite->dc = dc;
    sprite->bitmap = ink;
    sprite->previous = SelectObject(dc, ink);
    sprite->bits = inkPixels;
    sprite->offset = POINT{left, top};
    sprite->size = SIZE{iw, ih};
    return sprite;
}

void GlyphPainterGdi::Sync(const GlyphField& field) {
    spriteOf_.Sync(field, [this](const Glyph& glyph) { return MakeSprite(glyph); });
}

const std::vector<PixelRect>& GlyphPainterGdi::TakeDamage(const GlyphField& field, int width,
                                                          int height) {
    Sync(field);
    const auto& glyphs = field.Label1();
    ink_.resize(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const RECT r = Shown(field, i) ? InkRect(i, glyphs[i]) : RECT{};
        ink_[i] = PixelRect{r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    return damage_.Take(ink_, width, height);
}

void GlyphPainterGdi::Paint(const DibPixels& target, const RECT& part, const GlyphField& field) {
    Sync(field);
    const auto& glyphs = field.Label1();
    const RECT whole{0, 0, target.width, target.height};
    RECT inside;
    if (target.bits == nullptr || !IntersectRect(&inside, &part, &whole)) return;
    const size_t n = std::min(glyphs.size(), spriteOf_.size());
    for (size_t i = 0; i < n; ++i) {
        const Sprite& s = *spriteOf_[i];
        if (!Shown(field, i) || s.bits == nullptr) continue;
        const RECT ink = InkRect(i, glyphs[i]);
        RECT cut;
        if (!IntersectRect(&cut, &ink, &inside)) continue;
        Blend(target, s, ink, cut);
    }
}

void GlyphPainterGdi::PaintDamage(const DibPixels& target, const std::vector<PixelRect>& parts,
                                  const uint32_t* fill) const {
    if (target.bits == nullptr) return;
    const size_t n = std::min(ink_.size(), spriteOf_.size());
    // Part by part, so a part's pixels are filled and blended while they are in the cache; the
    // parts never overlap, so no pixel is blended twice and the glyphs keep their order.
    // Cuts are worked out here, not with IntersectRect: under Wine that is a call into user32.
    for (const PixelRect& part : parts) {
        const RECT inside{std::max(part.left, 0), std::max(part.top, 0),
                          std::min(part.left + part.width, target.width),
                          std::min(part.top + part.height, target.height)};
        if (inside.left >= inside.right || inside.top >= inside.bottom) continue;
        if (fill != nullptr) {
            // The rows lie a whole screen line apart and are mostly out of the cache by the
            // next frame: their lines are asked for some rows ahead, so the misses overlap.
            const auto ask = [&](LONG y) {
                if (y >= inside.bottom) return;
                const char* row = reinterpret_cast<const char*>(
                    target.bits + static_cast<ptrdiff_t>(y) * target.width + inside.left);
                const char* end = row + (inside.right - inside.left) * sizeof(uint32_t);
                for (const char* line = row; line < end; line += kCacheLine)
                    _mm_prefetch(line, _MM_HINT_T0);
                _mm_prefetch(end - 1, _MM_HINT_T0);
            };
            for (LONG y = inside.top; y < inside.top + kRowsAhead; ++y)
                ask(y);
            for (LONG y = inside.top; y < inside.bottom; ++y) {
                ask(y + kRowsAhead);
                uint32_t* row = target.bits + static_cast<ptrdiff_t>(y) * target.width;
                std::fill(row + inside.left, row + inside.right, *fill);
            }
        }
        for (size_t i = 0; i < n; ++i) {
            const PixelRect& p = ink_[i];
            const Sprite& s = *spriteOf_[i];
            if (p.Empty() || s.bits == nullptr) continue;
            const RECT ink{p.left, p.top, p.left + p.width, p.top + p.height};
            const RECT cut{std::max(ink.left, inside.left), std::max(ink.top, inside.top),
                           std::min(ink.right, inside.right), std::min(ink.bottom, inside.bottom)};
            if (cut.left < cut.right && cut.top < cut.bottom) Blend(target, s, ink, cut);
        }
    }
}

void GlyphPainterGdi::Blend(const DibPixels& target, const Sprite& sprite, const RECT& ink,
                            const RECT& cut) {
    // Under Wine each GDI blend is a trip into its software renderer; this loop does the same
    // sum, four pixels at a time, so a frame stays short beside a 1 ms tick.
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(static_cast<short>(kOpaque));
    const __m128i half = _mm_set1_epi16(128);
    // d * (255 - a) / 255 rounded, for two pixels of 16-bit channels.
    const auto scaled = [&](__m128i d, __m128i s) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), half);
        return _mm_add_epi16(s, _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8));
    };
    const LONG width = cut.right - cut.left;
    for (LONG y = cut.top; y < cut.bottom; ++y) {
        const uint32_t* from = sprite.bits + (y - ink.top) * sprite.size.cx + (cut.left - ink.left);
        uint32_t* to = target.bits + static_cast<ptrdiff_t>(y) * target.width + cut.left;
        LONG x = 0;
        for (; x + 4 <= width; x += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
            const __m128i low = scaled(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
            const __m128i high = scaled(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(low, high));
        }
        for (; x < width; ++x) {
            const uint32_t source = from[x];
            const uint32_t alpha = source >> 24;
            if (alpha != 0) to[x] = BlendOver(to[x], source, alpha);
        }
    }
}
