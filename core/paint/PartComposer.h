// One part of a surface composed in memory from the bottom up: the back colour wherever the
// picture does not cover the part, the picture, the sprites in object order, the maker's name
// over them all. Each part is painted whole, so parts that overlap give the same pixels whatever
// order they are painted in.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/Pixels.h"
#include "paint/Canvas.h"

// Pixels whose top-left lies at `at` on the canvas; nothing when they have no bits.
struct PlacedPixels {
    ConstCanvas pixels;
    PixelPoint at;

    PixelRect Area() const { return PixelRect{at.x, at.y, pixels.width, pixels.height}; }
};

// What lies under the sprites: the picture, copied as it is, and the colour (a pixel as the
// canvas holds it) wherever the picture does not reach; no picture for the colour alone.
struct BackdropPixels {
    uint32_t colour = 0;
    PlacedPixels picture;
};

// Composes the part of part inside the canvas. The sprites and the name are premultiplied.
void ComposePart(const Canvas& canvas, const PixelRect& part, const BackdropPixels& backdrop,
                 std::span<const PlacedPixels> sprites, const PlacedPixels& name);
