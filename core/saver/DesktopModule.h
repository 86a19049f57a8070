// Copies what the screen shows into a picture that owns its bitmap and palette: the size
// arithmetic and the order of the graphics calls, over any GraphicsLayer. Toolkit-free.
#pragma once

#include <cstdint>

#include "ports/GraphicsLayer.h"

// Rounds to the nearest 32-bit integer, ties to even; out-of-range values clamp, NaN gives 0.
std::int32_t RoundToInt32(double value);

// Whole pixels in a length of twips: both rounded first, then an integer division that
// truncates. A divisor that rounds to zero or below, or a negative length, gives 0.
std::int32_t PixelsFromTwips(double twips, double twipsPerPixel);

// A palette is copied only on a palette display with exactly 256 entries.
bool UsesPalette(std::int32_t rasterCaps, std::int32_t paletteSize);

// A picture of the whole desktop, sized from the screen's twips.
PictureRef SnapDesktop(GraphicsLayer& layer);

// A picture of width x height pixels of window's device context from (left, top).
PictureRef SnapWindowArea(GraphicsLayer& layer, GraphicsHandle window, std::int32_t left,
                          std::int32_t top, std::int32_t width, std::int32_t height);

// A picture that owns the bitmap and the palette (kNoHandle for none).
PictureRef BitmapToPicture(GraphicsLayer& layer, GraphicsHandle bitmap, GraphicsHandle palette);
