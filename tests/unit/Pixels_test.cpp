// A window centred on another and kept inside the work area.
#include "geometry/Pixels.h"

#include <gtest/gtest.h>

TEST(Pixels, CentredOnAnotherWindowWithinTheArea) {
    const PixelRect area{0, 0, 1024, 740};
    struct Case {
        PixelSize size;
        PixelRect on;
        PixelPoint at;
    };
    const Case cases[] = {
        {{200, 100}, {100, 100, 400, 300}, {200, 200}},   // well inside
        {{201, 101}, {100, 100, 400, 300}, {199, 199}},   // odd remainders to the left, top
        {{400, 300}, {100, 100, 400, 300}, {100, 100}},   // the same size
        {{600, 400}, {0, 0, 100, 100}, {0, 0}},           // pushed back in at the top-left
        {{300, 200}, {900, 650, 200, 100}, {724, 540}},   // and at the bottom-right
        {{2000, 1000}, {100, 100, 400, 300}, {0, 0}},     // larger than the area
        {{200, 100}, {-3000, -3000, 10, 10}, {0, 0}},     // an owner far off the area
        {{200, 100}, {1200, 100, 400, 300}, {824, 200}},  // an owner beside it
    };
    for (const Case& c : cases) {
        const PixelPoint at = CentredOn(c.size, c.on, area);
        EXPECT_EQ(at, c.at) << c.on.left << "," << c.on.top << " " << c.size.width << " x "
                            << c.size.height << ": " << at.x << "," << at.y;
    }
    EXPECT_EQ(CentredOn({100, 100}, {500, 500, 200, 200}, {-1280, 0, 1280, 1024}),
              (PixelPoint{-100, 550}))
        << "a work area left of the primary monitor";
}
