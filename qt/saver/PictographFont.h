// The glyphs' font: each character code drawn as its pictograph in DejaVu Sans Bold, and the
// size a self-sizing label takes for it.
#pragma once

#include <QFont>
#include <QString>
#include <array>
#include <cstdint>

#include "app/Warning.h"
#include "qt/platform/ScreenMetrics.h"
#include "qt/platform/StderrWarnings.h"
#include "saver/GlyphField.h"

inline constexpr char kPictographFamily[] = "DejaVu Sans";

class PictographFont final : public GlyphMeasure {
public:
    // Twips per pixel are read from metrics at every measurement; a missing family is warned
    // about once, here.
    explicit PictographFont(const ScreenMetrics& metrics,
                            const WarningSink& warn = StderrWarnings());

    TwipsSize Measure(uint8_t code, int16_t points) override;

    // The font at a size in points, as pixels on this screen.
    QFont FontFor(int16_t points) const;
    // The text a character code shows; a box for codes without a pictograph.
    static QString Text(uint8_t code);
    // Whether fontconfig found the family, rather than a substitute.
    bool HasFamily() const { return hasFamily_; }

private:
    int PixelSize(int16_t points) const;

    const ScreenMetrics& metrics_;
    bool hasFamily_ = false;
    // Label sizes in pixels for the last pixel size asked for; width < 0 means not measured.
    int cachedPixelSize_ = -1;
    std::array<QSizeF, 256> cache_{};
};
