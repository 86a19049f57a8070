// The glyphs' font and label measurement over GDI.
#include "win32/PictographFontGdi.h"

#include <algorithm>
#include <cmath>

#include "saver/PictographTable.h"

namespace {

// Turns a character code and a point size into the text, GDI font and twips size of a label, with
// a font added from a resource for the object's lifetime. Measure ties the parts together:
// PixelSize gives the cache's size, CreateFontFor and Text give what is measured, and one memory
// DC, made in the constructor, does the measuring.
constexpr double kTwipsPerInch = 1440.0;
constexpr double kPointsPerInch = 72.0;
constexpr char32_t kMissingGlyph = U'\u25A1';  // white square

}  // namespace

PictographFontGdi::PictographFontGdi(HMODULE module, const ScreenTwips& scale) : scale_(scale) {
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kPictographFontResource),
                                    MAKEINTRESOURCEW(10) /* RT_RCDATA */)) {
        const DWORD size = SizeofResource(module, found);
        HGLOBAL loaded = LoadResource(module, found);
        void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
        if (data != nullptr && size > 0) {
            fontResource_ = AddFontMemResourceEx(data, size, nullptr, &loadedFaces_);
            if (fontResource_ == nullptr) loadedFaces_ = 0;
        }
    }
    measureDc_ = CreateCompatibleDC(nullptr);
    for (SIZE& size : cache_)
        size = SIZE{-1, -1};
}

PictographFontGdi::~PictographFontGdi() {
    if (measureDc_ != nullptr) DeleteDC(measureDc_);
    if (fontResource_ != nullptr) RemoveFontMemResourceEx(fontResource_);
}

int PictographFontGdi::PixelSize(int16_t points) const {
    // At 15 twips per pixel this is 96 dpi, so 12 points give 16 pixels. The result is at least 1,
    // since GDI takes a height of 0 as its default size.
    const double dpi = kTwipsPerInch / scale_.twipsPerPixelY;
    return std::max(1, static_cast<int>(std::lround(points * dpi / kPointsPerInch)));
}

HFONT PictographFontGdi::CreateFontFor(int16_t points) const {
    // A negative height asks for the character height, the em, as a pixel size does elsewhere.
    return CreateFontW(-PixelSize(points), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                       kPictographFace);
}

std::wstring PictographFontGdi::Text(uint8_t code) {
    const char32_t cp = Pictograph(code);
    const char32_t shown = cp != 0 ? cp : kMissingGlyph;
    if (shown < 0x10000) return std::wstring(1, static_cast<wchar_t>(shown));
    // Beyond 16 bits the character needs a surrogate pair: U+1F600 leaves 0xF600, which gives
    // 0xD83D and 0xDE00.
    const char32_t offset = shown - 0x10000;
    return {static_cast<wchar_t>(0xD800 + (offset >> 10)),
            static_cast<wchar_t>(0xDC00 + (offset & 0x3FF))};
}

TwipsSize PictographFontGdi::Measure(uint8_t code, int16_t points) {
    const int pixelSize = PixelSize(points);
    // The cache holds one pixel size at a time, so a new point size or screen scale empties it
    // only when the rounded pixels differ.
    if (pixelSize != cachedPixelSize_) {
        for (SIZE& size : cache_)
            size = SIZE{-1, -1};
        cachedPixelSize_ = pixelSize;
    }
    SIZE& px = cache_[code];
    if (px.cx < 0 && measureDc_ != nullptr) {
        HFONT font = CreateFontFor(points);
        HGDIOBJ previous = SelectObject(measureDc_, font);
        const std::wstring text = Text(code);
        SIZE extent{};
        TEXTMETRICW metrics{};
        GetTextExtentPoint32W(measureDc_, text.c_str(), static_cast<int>(text.size()), &extent);
        GetTextMetricsW(measureDc_, &metrics);
        // The advance of the one character, and the line height (ascent plus descent).
        px = SIZE{extent.cx, metrics.tmHeight};
        // The font must leave the DC before it is deleted, as GDI does not delete a selected font.
        SelectObject(measureDc_, previous);
        DeleteObject(font);
    }
    // Without a DC the entry stays unmeasured and the label counts as empty, not as -1 wide.
    const SIZE shown = px.cx < 0 ? SIZE{0, 0} : px;
    return {static_cast<float>(shown.cx * scale_.twipsPerPixelX),
            static_cast<float>(shown.cy * scale_.twipsPerPixelY)};
}
