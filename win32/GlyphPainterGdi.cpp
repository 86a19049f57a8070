// Sprites, damage and the glyph paint on GDI.
#include "win32/GlyphPainterGdi.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr BYTE kOpaque = 255;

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
    // Nothing shows before set-up, so the start-up's second desktop copy holds no glyph.
    return field.IsSetUp() && i < field.Label1().size() && field.Label1()[i].visible;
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
    sprite->offset = POINT{left, top};
    sprite->size = SIZE{iw, ih};
    return sprite;
}

void GlyphPainterGdi::Sync(const GlyphField& field) {
    const auto& glyphs = field.Label1();
    if (field.LookVersion() == syncedLook_ && spriteOf_.size() == glyphs.size()) return;
    syncedLook_ = field.LookVersion();
    // Glyphs that look alike share one sprite; sprites of looks no glyph has any more go.
    std::map<Key, std::shared_ptr<Sprite>> kept;
    spriteOf_.resize(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const Key key{g.caption, g.fontSize, g.foreColour};
        auto it = kept.find(key);
        if (it == kept.end()) {
            const auto old = sprites_.find(key);
            it = kept.emplace(key, old != sprites_.end() ? old->second : MakeSprite(g)).first;
        }
        spriteOf_[i] = it->second;
    }
    sprites_ = std::move(kept);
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

void GlyphPainterGdi::Paint(HDC dc, const RECT& part, const GlyphField& field) {
    Sync(field);
    const auto& glyphs = field.Label1();
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, kOpaque, AC_SRC_ALPHA};
    const size_t n = std::min(glyphs.size(), spriteOf_.size());
    for (size_t i = 0; i < n; ++i) {
        const Sprite& s = *spriteOf_[i];
        if (!Shown(field, i) || s.dc == nullptr) continue;
        const RECT ink = InkRect(i, glyphs[i]);
        RECT cut;
        if (!IntersectRect(&cut, &ink, &part)) continue;
        // Only the part inside: AlphaBlend takes a source rectangle, so no clip is needed.
        AlphaBlend(dc, cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top, s.dc,
                   cut.left - ink.left, cut.top - ink.top, cut.right - cut.left,
                   cut.bottom - cut.top, blend);
    }
}
