// The glyphs' font and label measurement over GDI.
#include "win32/saver/PictographFont.h"

// Registers the embedded font with GDI for this process, then makes fonts, UTF-16 text and label
// sizes from it. The constructor must run before fonts are made, since FontForPixels asks for the
// face by name and GDI substitutes another when it is absent. MeasureLabel goes through the same
// FontForPixels and Text as the sprite drawing, so a label's measured size fits what is drawn in
// it.
PictographFont::PictographFont(HMODULE module, const WarningSink& warn) {
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kPictographFontResource),
                                    MAKEINTRESOURCEW(10) /* RT_RCDATA */)) {
        const DWORD size = SizeofResource(module, found);
        HGLOBAL loaded = LoadResource(module, found);
        void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
        if (data != nullptr && size > 0) {
            fontResource_.reset(AddFontMemResourceEx(data, size, nullptr, &loadedFaces_));
            if (fontResource_ == nullptr) loadedFaces_ = 0;
        }
    }
    // A missing resource, failed load, empty data and refused font all leave the count at 0, so
    // one test covers them.
    if (loadedFaces_ == 0) {
        warn("the glyphs' font could not be loaded from the program; the nearest face draws them");
    }
}

UniqueFont PictographFont::FontForPixels(int pixelSize) {
    // A negative height asks for the character height, the em, as a pixel size does elsewhere.
    return UniqueFont(CreateFontW(-pixelSize, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                  DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS,
                                  ANTIALIASED_QUALITY, DEFAULT_PITCH, kPictographFace));
}

std::wstring PictographFont::Text(char32_t shown) {
    if (shown < 0x10000) return std::wstring(1, static_cast<wchar_t>(shown));
    // Beyond 16 bits a surrogate pair is needed: 0x1F600 leaves 0xF600, whose upper bits 0x3D and
    // lower ten 0x200 give 0xD83D 0xDE00.
    const char32_t offset = shown - 0x10000;
    return {static_cast<wchar_t>(0xD800 + (offset >> 10)),
            static_cast<wchar_t>(0xDC00 + (offset & 0x3FF))};
}

PixelSize PictographFont::MeasureLabel(char32_t shown, int pixelSize) {
    if (!measureDc_) return PixelSize{};
    const UniqueFont font = FontForPixels(pixelSize);
    // Declared after the font, so the selection ends before the font does.
    const Selection selected(measureDc_.Get(), font.get());
    const std::wstring text = Text(shown);
    SIZE extent{};
    TEXTMETRICW metrics{};
    GetTextExtentPoint32W(measureDc_.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
    GetTextMetricsW(measureDc_.Get(), &metrics);
    // The advance of the one character, and the line height (ascent plus descent).
    return PixelSize{extent.cx, metrics.tmHeight};
}
