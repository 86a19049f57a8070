// The monitors through EnumDisplayMonitors.
#include "win32/platform/DesktopArea.h"

#include <windows.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace {

// Gathers monitor rectangles through an enumeration callback, then reduces them to one covering
// area and one name corner. The callback reaches the list through its LPARAM, and the enumeration
// has ended before ReadDesktopArea looks at the list.
struct MonitorList {
    std::vector<MonitorRect> rects;
    std::optional<std::size_t> primary;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& list = *reinterpret_cast<MonitorList*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    const RECT& r = info.rcMonitor;
    // The index is taken before the push, so it names the entry about to be added: a primary
    // monitor stored second gets index 1.
    if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) list.primary = list.rects.size();
    list.rects.push_back(MonitorRect{r.left, r.top, r.right - r.left, r.bottom - r.top});
    return TRUE;
}

}  // namespace

DesktopArea ReadDesktopArea() {
    MonitorList list;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
    if (list.rects.empty()) {
        list.rects.push_back(MonitorRect{
            GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)});
        list.primary = 0;
    }
    DesktopArea desktop;
    desktop.area = CoveringArea(list.rects);
    desktop.nameCorner = NameCorner(list.rects, list.primary);
    return desktop;
}
