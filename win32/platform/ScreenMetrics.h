// The screen's density and refresh rate, read from the screen's device context.
#pragma once

#include "geometry/Twips.h"

// The screen's logical DPI; 96 where it reports none.
PixelScale ScreenScale();
// The screen's refresh rate in hertz; 0 when unknown.
double ScreenRefreshHz();
