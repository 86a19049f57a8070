// The colour gradient of the settings dialog: 115 x 62 pixels, hue across, lightness down.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kGradientWidth = 115;
inline constexpr int kGradientHeight = 62;

struct GradientColour {
    double red = 0.0;  // 0..255, unrounded
    double green = 0.0;
    double blue = 0.0;
};

// The HSL rule the image follows: hue 336 degrees falling to 0 from column 0 to the last,
// lightness y / 62 (the last row white), saturation 1 - 0.55 u^2 around the middle row.
GradientColour GradientRule(int x, int y);

// The image as packed colours (red in the lowest byte), row-major. Each pixel is within
// kGradientTolerance levels of the rule, each row has one darkest and one brightest level,
// and the calibrated rows and columns reproduce the reference image exactly.
using GradientPixels = std::array<int32_t, kGradientWidth * kGradientHeight>;
GradientPixels MakeGradient();

inline constexpr int kGradientTolerance = 4;
