// Device pixels as a toolkit's logical pixels on a scaled screen, where one logical pixel covers
// `ratio` device pixels (the X server, RandR and a host's window all measure in device pixels):
// places round down and lengths up, so what is converted still covers every device pixel it came
// from. And back: logical rectangles as the device pixels they cover, for a surface whose buffer
// holds `ratio` device pixels to each logical one (a Wayland output's scale).
#pragma once

#include "geometry/Pixels.h"

// A ratio of 1 or less, or one that is no number, leaves the pixels as they are: toolkits scale
// up only.
int LogicalPlace(int devicePixels, double ratio);
int LogicalLength(int devicePixels, double ratio);
PixelSize LogicalSize(PixelSize devicePixels, double ratio);
// Rectangles either way, rounded outward: every pixel the rectangle touches is in the result.
PixelRect LogicalRect(const PixelRect& device, double ratio);
PixelRect DeviceRect(const PixelRect& logical, double ratio);
// A surface's buffer: each length times the ratio, rounded to the nearest pixel (a fractional
// scale's buffer is the surface's size times the scale, rounded).
PixelSize DeviceSize(PixelSize logical, double ratio);
