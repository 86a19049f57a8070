// Monitor arithmetic for a saver that covers every monitor: the area its one window covers and
// the corner where the maker's name stands.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "geometry/Pixels.h"

// A monitor's rectangle in the screen's pixels, origin at the top-left of the screen.
struct MonitorRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const MonitorRect&, const MonitorRect&) = default;
};

// The smallest rectangle holding every monitor that has a size; empty when none has.
MonitorRect CoveringArea(const std::vector<MonitorRect>& monitors);

// The monitor that carries the maker's name: the one the system calls primary when it names
// one and it has a size (the one a single-screen desktop calls "the screen"); else the one that
// holds the covering area's bottom-right corner; else the rightmost of the lowest. None when no
// monitor has a size.
std::optional<MonitorRect> NameMonitor(const std::vector<MonitorRect>& monitors,
                                       std::optional<std::size_t> primary);

// The bottom-right corner of the name's monitor, relative to the covering area's origin, so a
// window over the area places the name there. The area's own corner when there is no monitor.
PixelPoint NameCorner(const std::vector<MonitorRect>& monitors, std::optional<std::size_t> primary);
