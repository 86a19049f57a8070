// A sprite drawn white on black, as a front end's text renderer leaves it, made into its colour:
// each pixel's coverage (its brightest channel, so text drawn with colour fringes counts whole)
// becomes the alpha of the colour, premultiplied, as Blend takes it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "paint/Canvas.h"

// colour is a pixel (0x00RRGGBB); every pixel of the canvas is replaced.
inline void TintCoverage(const Canvas& canvas, uint32_t colour) {
    constexpr uint32_t kOpaque = 255;
    const uint32_t red = (colour >> 16) & 0xFF;
    const uint32_t green = (colour >> 8) & 0xFF;
    const uint32_t blue = colour & 0xFF;
    for (int y = 0; y < canvas.height; ++y) {
        uint32_t* row = canvas.Row(y);
        for (int x = 0; x < canvas.width; ++x) {
            const uint32_t p = row[x];
            const uint32_t alpha = std::max({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF});
            row[x] = alpha == 0 ? 0
                                : (alpha << 24) | ((red * alpha / kOpaque) << 16) |
                                      ((green * alpha / kOpaque) << 8) | (blue * alpha / kOpaque);
        }
    }
}
