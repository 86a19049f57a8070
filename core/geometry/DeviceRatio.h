// Device pixels as a toolkit's logical pixels on a scaled screen, where one logical pixel covers
// `ratio` device pixels (the X server, RandR and a host's window all measure in device pixels):
// places round down and lengths up, so what is converted still covers every device pixel it came
// from.
#pragma once

#include "geometry/Pixels.h"

// A ratio of 1 or less, or one that is no number, leaves the pixels as they are: toolkits scale
// up only.
int LogicalPlace(int devicePixels, double ratio);
int LogicalLength(int devicePixels, double ratio);
PixelSize LogicalSize(PixelSize devicePixels, double ratio);
