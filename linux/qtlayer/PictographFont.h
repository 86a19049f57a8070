// The glyphs' font on Qt: DejaVu Sans Bold at a pixel size, and the size a self-sizing label takes
// for one character.
#pragma once

#include <QFont>
#include <QString>

#include "app/Warning.h"
#include "ports/GlyphFont.h"

inline constexpr char kPictographFamily[] = "DejaVu Sans";

class PictographFont final : public GlyphFont {
public:
    // A missing family is warned about once, here.
    explicit PictographFont(const WarningSink& warn);

    PixelSize MeasureLabel(char32_t shown, int pixelSize) override;

    // The font at a pixel size.
    static QFont FontForPixels(int pixelSize);
    // The text that shows one character.
    static QString Text(char32_t shown);
    // Whether fontconfig found the family, rather than a substitute.
    bool HasFamily() const { return hasFamily_; }

private:
    bool hasFamily_ = false;
};
