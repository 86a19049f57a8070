// Which reports of the pointer's place count as motions: exact places in the layout's
// fixed-point units, and the window system's moves taken as the pointer's new place.
#include "saver/PointerMotions.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr int64_t kUnit = PointerPlace::kUnitsPerPixel;

struct Report {
    PointerPlace at;
    PointerMover by = PointerMover::Unknown;
};

struct MotionCase {
    const char* name;
    std::optional<PointerPlace> start;
    std::vector<Report> reports;
    int motions;
};

PointerPlace Units(int64_t x, int64_t y) {
    return PointerPlace::InUnits(x, y);
}

}  // namespace

TEST(PointerMotions, CountsNewPlacesThatTheWindowSystemDidNotMake) {
    const PointerPlace start = Units(100 * kUnit, 50 * kUnit);
    const std::vector<MotionCase> cases = {
        {"the place it had when shown", start, {{start}, {start}}, 0},
        {"unknown at the start: the first report is a motion", std::nullopt, {{start}}, 1},
        {"a quarter pixel each, within one pixel",
         start,
         {{Units(start.x + kUnit / 4, start.y)},
          {Units(start.x + kUnit / 2, start.y)},
          {Units(start.x + 3 * kUnit / 4, start.y)}},
         3},
        {"a 256th of a pixel", start, {{Units(start.x, start.y + 1)}}, 1},
        {"the same place twice is one motion",
         start,
         {{Units(start.x + 1, start.y)}, {Units(start.x + 1, start.y)}},
         1},
        {"the window system's place is none, and the next starts from it",
         start,
         {{Units(0, 0), PointerMover::WindowSystem}, {Units(0, 0)}, {Units(1, 0)}},
         1},
        {"back where the window system took it from is a motion",
         start,
         {{Units(0, 0), PointerMover::WindowSystem}, {start, PointerMover::Device}},
         1},
        {"a device's motions count", start, {{Units(1, 1), PointerMover::Device}}, 1},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        PointerMotions motions;
        motions.Start(c.start);
        int counted = 0;
        for (const Report& r : c.reports)
            counted += motions.IsMotion(r.at, r.by) ? 1 : 0;
        EXPECT_EQ(counted, c.motions);
        EXPECT_EQ(motions.Place(), c.reports.back().at);
    }
}

TEST(PointerMotions, PlacesAreInTheLayoutNotOnASurface) {
    // Whole pixels are exact multiples of the units.
    EXPECT_EQ(PointerPlace(PixelPoint{3, -2}), Units(3 * kUnit, -2 * kUnit));
    // A surface that moved under the pointer reports another place in its own coordinates:
    // the same in the layout.
    EXPECT_EQ(PointerPlace::OnSurface(PixelPoint{0, 0}, 105 * kUnit, 105 * kUnit),
              PointerPlace::OnSurface(PixelPoint{100, 50}, 5 * kUnit, 55 * kUnit));
    EXPECT_EQ(PointerPlace::OnSurface(PixelPoint{1024, 0}, kUnit / 4, 0),
              Units(1024 * kUnit + kUnit / 4, 0));
}
