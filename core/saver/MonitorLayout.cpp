// Covering area and the maker's corner among monitor rectangles.
#include "saver/MonitorLayout.h"

#include <algorithm>

// Folds monitor rectangles into one covering area, picks the monitor for the name, and expresses
// that monitor's corner relative to the area. Monitors without a size are skipped throughout, so
// they neither stretch the area nor attract the name.
MonitorRect CoveringArea(const std::vector<MonitorRect>& monitors) {
    std::optional<MonitorRect> area;
    for (const MonitorRect& m : monitors) {
        if (m.Empty()) continue;
        if (!area) {
            area = m;
            continue;
        }
        const int left = std::min(area->left, m.left);
        const int top = std::min(area->top, m.top);
        const int right = std::max(area->Right(), m.Right());
        const int bottom = std::max(area->Bottom(), m.Bottom());
        // Monitors at (0, 0) sized 1920x1080 and at (1920, -200) sized 1280x1024 give left 0, top
        // -200, right 3200, bottom 1080: an area of 3200x1280.
        area = MonitorRect{left, top, right - left, bottom - top};
    }
    return area.value_or(MonitorRect{});
}

std::optional<MonitorRect> NameMonitor(const std::vector<MonitorRect>& monitors,
                                       std::optional<std::size_t> primary) {
    if (primary && *primary < monitors.size() && !monitors[*primary].Empty()) {
        return monitors[*primary];
    }
    std::optional<MonitorRect> best;
    for (const MonitorRect& m : monitors) {
        if (m.Empty()) continue;
        if (!best || m.Right() > best->Right() ||
            (m.Right() == best->Right() && m.Bottom() > best->Bottom())) {
            best = m;
        }
    }
    return best;
}

PixelPoint NameCorner(const std::vector<MonitorRect>& monitors,
                      std::optional<std::size_t> primary) {
    const MonitorRect area = CoveringArea(monitors);
    const std::optional<MonitorRect> monitor = NameMonitor(monitors, primary);
    if (!monitor) return PixelPoint{area.width, area.height};
    // Subtracting the origin matters when it isn't zero: with area top -200, a bottom edge at 1080
    // becomes y 1280.
    return PixelPoint{monitor->Right() - area.left, monitor->Bottom() - area.top};
}
