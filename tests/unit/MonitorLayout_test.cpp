// The area one window over every monitor covers, and where the maker's name stands.
#include <gtest/gtest.h>

#include "saver/MonitorLayout.h"

namespace {

// CoveringArea gives the smallest rectangle around the monitors that have a size, and NameCorner
// the bottom right corner of one chosen monitor, measured from that rectangle's top left. Each row
// runs both on the same monitors, so area and corner are checked against each other. NameMonitor,
// tested last, returns the chosen monitor itself, or nothing when none has a size.
struct LayoutCase {
    const char* name;
    std::vector<MonitorRect> monitors;
    // An index into monitors. When it is absent, out of range or names an empty monitor, the one
    // reaching farthest right is taken, and the lowest among equals.
    std::optional<std::size_t> primary;
    MonitorRect area;
    // Relative to the area: with the area starting at -1280, a right edge at 1920 becomes 1920 +
    // 1280 = 3200.
    PixelPoint corner;
};

}  // namespace

TEST(MonitorLayout, AreaAndNameCornerAmongMonitors) {
    const std::vector<LayoutCase> cases = {
        {"one monitor", {{0, 0, 1920, 1080}}, 0, {0, 0, 1920, 1080}, {1920, 1080}},
        {"side by side, primary left",
         {{0, 0, 1024, 768}, {1024, 0, 1024, 768}},
         0,
         {0, 0, 2048, 768},
         {1024, 768}},
        {"side by side, primary right",
         {{0, 0, 1024, 768}, {1024, 0, 1024, 768}},
         1,
         {0, 0, 2048, 768},
         {2048, 768}},
        {"stacked, primary below",
         {{0, 0, 1280, 1024}, {0, 1024, 1280, 1024}},
         1,
         {0, 0, 1280, 2048},
         {1280, 2048}},
        // A short primary beside a tall one: its corner stays visible, the area's is not.
        {"different heights",
         {{0, 0, 1920, 1080}, {1920, 0, 1080, 1920}},
         0,
         {0, 0, 3000, 1920},
         {1920, 1080}},
        // Monitors at a negative origin: the corner is in the window's own coordinates.
        {"left of the origin",
         {{-1280, 0, 1280, 1024}, {0, 0, 1920, 1080}},
         1,
         {-1280, 0, 3200, 1080},
         {3200, 1080}},
        {"no primary: the one holding the area's corner",
         {{0, 0, 800, 600}, {800, 0, 800, 400}, {800, 400, 800, 600}},
         std::nullopt,
         {0, 0, 1600, 1000},
         {1600, 1000}},
        // Nothing at the area's corner: the lowest, not the rightmost.
        {"no primary, a shorter monitor on the right",
         {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}},
         std::nullopt,
         {0, 0, 3200, 1080},
         {1920, 1080}},
        {"no primary, two lowest: the rightmost of them",
         {{0, 600, 800, 600}, {800, 600, 800, 600}, {1600, 0, 400, 400}},
         std::nullopt,
         {0, 0, 2000, 1200},
         {1600, 1200}},
        {"primary out of range",
         {{0, 0, 800, 600}, {800, 0, 640, 480}},
         5,
         {0, 0, 1440, 600},
         {800, 600}},
        {"empty primary and empty monitors ignored",
         {{0, 0, 0, 0}, {100, 50, 640, 480}},
         0,
         {100, 50, 640, 480},
         {640, 480}},
        {"mirrored monitors",
         {{0, 0, 1024, 768}, {0, 0, 1024, 768}},
         1,
         {0, 0, 1024, 768},
         {1024, 768}},
        {"no monitor", {}, std::nullopt, {0, 0, 0, 0}, {0, 0}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CoveringArea(c.monitors), c.area);
        EXPECT_EQ(NameCorner(c.monitors, c.primary), c.corner);
    }
}

TEST(MonitorLayout, NameMonitorIsThePrimaryWhenItHasASize) {
    const std::vector<MonitorRect> monitors = {{0, 0, 1024, 768}, {1024, 0, 1280, 1024}};
    EXPECT_EQ(NameMonitor(monitors, 0), monitors[0]);
    // The right edges are 1024 and 1024 + 1280 = 2304, so the second monitor is taken.
    EXPECT_EQ(NameMonitor(monitors, std::nullopt), monitors[1]);
    // A width of 0 is enough to make a monitor empty, whatever its height.
    EXPECT_FALSE(NameMonitor({{0, 0, 0, 10}}, 0).has_value());
}
