// Every monitor as one area: the rectangle the saver's one window covers, in the virtual
// screen's pixels, and the corner of the maker's name among the monitors.
#pragma once

#include "geometry/Pixels.h"
#include "saver/MonitorLayout.h"

struct DesktopArea {
    MonitorRect area;
    // Relative to the area's top-left corner.
    PixelPoint nameCorner;
};

// The monitors as the system lists them now; the virtual screen as one monitor when it lists
// none.
DesktopArea ReadDesktopArea();
