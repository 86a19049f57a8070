// The glyphs' font on Windows: DejaVu Sans Bold from the program's own resources, loaded for
// this process only, and the size a self-sizing label takes for one pictograph.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/GraphicsLayer.h"
#include "saver/GlyphField.h"
#include "win32/ResourceIds.h"

inline constexpr wchar_t kPictographFace[] = L"DejaVu Sans";
// The RCDATA resource that holds the font file.
inline constexpr int kPictographFontResource = GLIMTUCK_FONT_RESOURCE;

class PictographFontGdi final : public GlyphMeasure {
public:
    // Loads the font resource of module; twips per pixel are read from scale at every
    // measurement.
    PictographFontGdi(HMODULE module, const ScreenTwips& scale);
    ~PictographFontGdi() override;
    PictographFontGdi(const PictographFontGdi&) = delete;
    PictographFontGdi& operator=(const PictographFontGdi&) = delete;

    // How many faces the resource added; 0 when it is missing or unreadable.
    DWORD LoadedFaces() const { return loadedFaces_; }

    TwipsSize Measure(uint8_t code, int16_t points) override;

    // The font at a size in points, as pixels on this screen; the caller deletes it.
    HFONT CreateFontFor(int16_t points) const;
    // The text a character code shows; a box for codes without a pictograph.
    static std::wstring Text(uint8_t code);

private:
    int PixelSize(int16_t points) const;

    const ScreenTwips& scale_;
    HANDLE fontResource_ = nullptr;
    DWORD loadedFaces_ = 0;
    HDC measureDc_ = nullptr;
    // Label sizes in pixels for the last pixel size asked for; width < 0 means not measured.
    int cachedPixelSize_ = -1;
    std::array<SIZE, 256> cache_{};
};
