// The glyphs' font on Windows: DejaVu Sans Bold from the program's own resources, loaded for
// this process only, and the size a self-sizing label takes for one pictograph.
#pragma once

#include <windows.h>

#include <string>

#include "ports/GlyphFont.h"
#include "win32/ResourceIds.h"

inline constexpr wchar_t kPictographFace[] = L"DejaVu Sans";
// The RCDATA resource that holds the font file.
inline constexpr int kPictographFontResource = GLIMTUCK_FONT_RESOURCE;

class PictographFontGdi final : public GlyphFont {
public:
    // Loads the font resource of module.
    explicit PictographFontGdi(HMODULE module);
    ~PictographFontGdi() override;
    PictographFontGdi(const PictographFontGdi&) = delete;
    PictographFontGdi& operator=(const PictographFontGdi&) = delete;

    // How many faces the resource added; 0 when it is missing or unreadable.
    DWORD LoadedFaces() const { return loadedFaces_; }

    PixelSize MeasureLabel(char32_t shown, int pixelSize) override;

    // The font at a pixel size; the caller deletes it.
    static HFONT CreateFontForPixels(int pixelSize);
    // The UTF-16 text that shows one character.
    static std::wstring Text(char32_t shown);

private:
    HANDLE fontResource_ = nullptr;
    DWORD loadedFaces_ = 0;
    HDC measureDc_ = nullptr;
};
