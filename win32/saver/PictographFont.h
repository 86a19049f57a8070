// The glyphs' font on Windows: DejaVu Sans Bold from the program's own resources, loaded for
// this process only, and the size a self-sizing label takes for one pictograph.
#pragma once

#include <windows.h>

#include <string>

#include "app/Warning.h"
#include "ports/GlyphFont.h"
#include "win32/ResourceIds.h"
#include "win32/platform/DeviceContexts.h"
#include "win32/platform/UniqueHandle.h"

inline constexpr wchar_t kPictographFace[] = L"DejaVu Sans";
// The RCDATA resource that holds the font file.
inline constexpr int kPictographFontResource = GLIMTUCK_FONT_RESOURCE;

class PictographFont final : public GlyphFont {
public:
    // Loads the font resource of module; a font that cannot be loaded is warned about once,
    // here, and the system's nearest face draws the glyphs.
    PictographFont(HMODULE module, const WarningSink& warn);

    // How many faces the resource added; 0 when it is missing or unreadable.
    DWORD LoadedFaces() const { return loadedFaces_; }

    PixelSize MeasureLabel(char32_t shown, int pixelSize) override;

    // The font at a pixel size.
    static UniqueFont FontForPixels(int pixelSize);
    // The UTF-16 text that shows one character.
    static std::wstring Text(char32_t shown);

private:
    UniqueFontResource fontResource_;
    DWORD loadedFaces_ = 0;
    MemoryDc measureDc_;
};
