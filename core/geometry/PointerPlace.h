// The pointer's place in the compositor's fixed-point units, 256 to the pixel (Wayland's
// wl_fixed_t), across the whole layout of monitors rather than on one surface. Whole pixels
// (X11, Windows) are exact multiples.
#pragma once

#include <cstdint>

#include "geometry/Pixels.h"

struct PointerPlace {
    static constexpr int64_t kUnitsPerPixel = 256;
    int64_t x = 0;  // in units, from the layout's origin
    int64_t y = 0;

    constexpr PointerPlace() = default;
    // A whole pixel: what window systems without finer places report.
    constexpr PointerPlace(PixelPoint pixel)  // NOLINT: widening, like an integer's
        : x(pixel.x * kUnitsPerPixel), y(pixel.y * kUnitsPerPixel) {}
    static constexpr PointerPlace InUnits(int64_t x, int64_t y) {
        PointerPlace p;
        p.x = x;
        p.y = y;
        return p;
    }
    // A report in a surface's own coordinates (in units) over a surface whose top-left lies at
    // origin in the layout.
    static constexpr PointerPlace OnSurface(PixelPoint origin, int64_t x, int64_t y) {
        return InUnits(origin.x * kUnitsPerPixel + x, origin.y * kUnitsPerPixel + y);
    }
    friend bool operator==(const PointerPlace&, const PointerPlace&) = default;
};
