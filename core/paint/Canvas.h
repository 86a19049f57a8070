// Pixels in memory: 32 bits each, 0xAARRGGBB in one word (a DIB section's BGRA bytes, Qt's
// ARGB32, Wayland's ARGB8888), rows one after another. The fills, copies and premultiplied
// blends that a front end drawing into its own buffer needs, and where a sprite's ink lies.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/Pixels.h"

struct Canvas {
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // pixels from one row to the next

    uint32_t* Row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * stride; }
    PixelRect Bounds() const { return PixelRect{0, 0, width, height}; }
};

struct ConstCanvas {
    const uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;

    ConstCanvas() = default;
    ConstCanvas(const uint32_t* b, int w, int h, std::ptrdiff_t s)
        : bits(b), width(w), height(h), stride(s) {}
    ConstCanvas(const Canvas& c)  // NOLINT: a canvas is readable too
        : bits(c.bits), width(c.width), height(c.height), stride(c.stride) {}

    const uint32_t* Row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * stride; }
};

// 0x00RRGGBB of a packed colour (red in the low byte).
uint32_t PixelOfPacked(int32_t packed);

// Fills the part of rect inside the canvas with one pixel.
void Fill(const Canvas& canvas, const PixelRect& rect, uint32_t pixel);

// Copies the part of rect inside the canvas from source, whose pixel (0, 0) lies at origin of
// the canvas; what the source does not reach is left alone.
void Copy(const Canvas& canvas, const PixelRect& rect, const ConstCanvas& source,
          PixelPoint origin);

// Blends a premultiplied sprite whose top-left lies at `at` over the canvas, within clip only,
// each channel rounded as GDI's AlphaBlend rounds it.
void Blend(const Canvas& canvas, const ConstCanvas& sprite, PixelPoint at, const PixelRect& clip);

// The smallest rectangle holding every pixel with a non-zero alpha; empty when there is none.
PixelRect InkBounds(const ConstCanvas& image);
