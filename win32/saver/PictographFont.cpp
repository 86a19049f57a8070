// The glyphs' font and label measurement over GDI.
#include "win32/saver/PictographFont.h"

PictographFontGdi::PictographFontGdi(HMODULE module) {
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
}

PictographFontGdi::~PictographFontGdi() {
    if (measureDc_ != nullptr) DeleteDC(measureDc_);
    if (fontResource_ != nullptr) RemoveFontMemResourceEx(fontResource_);
}

HFONT PictographFontGdi::CreateFontForPixels(int pixelSize) {
    // A negative height asks for the character height, the em, as a pixel size does elsewhere.
    return CreateFontW(-pixelSize, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                       kPictographFace);
}

std::wstring PictographFontGdi::Text(char32_t shown) {
    if (shown < 0x10000) return std::wstring(1, static_cast<wchar_t>(shown));
    const char32_t offset = shown - 0x10000;
    return {static_cast<wchar_t>(0xD800 + (offset >> 10)),
            static_cast<wchar_t>(0xDC00 + (offset & 0x3FF))};
}

PixelSize PictographFontGdi::MeasureLabel(char32_t shown, int pixelSize) {
    if (measureDc_ == nullptr) return PixelSize{};
    HFONT font = CreateFontForPixels(pixelSize);
    HGDIOBJ previous = SelectObject(measureDc_, font);
    const std::wstring text = Text(shown);
    SIZE extent{};
    TEXTMETRICW metrics{};
    GetTextExtentPoint32W(measureDc_, text.c_str(), static_cast<int>(text.size()), &extent);
    GetTextMetricsW(measureDc_, &metrics);
    SelectObject(measureDc_, previous);
    DeleteObject(font);
    // The advance of the one character, and the line height (ascent plus descent).
    return PixelSize{extent.cx, metrics.tmHeight};
}
