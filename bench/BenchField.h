// A glyph field on a 1920 x 1080 screen for the benchmarks, with the real random source.
#pragma once

#include "app/Variables.h"
#include "saver/GlyphField.h"
#include "system/SystemRandom.h"

inline constexpr int kBenchWidth = 1920;
inline constexpr int kBenchHeight = 1080;
inline constexpr float kBenchTwipsPerPixel = 15.0f;

class BenchScreen final : public FieldScreen {
public:
    float WidthTwips() const override { return kBenchWidth * kBenchTwipsPerPixel; }
    float HeightTwips() const override { return kBenchHeight * kBenchTwipsPerPixel; }
};

inline SettingsRecord BenchSettings(int16_t objects, int16_t points) {
    SettingsRecord s = DefaultSettings();
    s.NumberOfObjects = objects;
    s.ObjectSize = points;
    return s;
}
