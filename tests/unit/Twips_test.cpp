// Twips and pixels at the densities screens report: places round down, sizes to the nearest,
// font sizes to the nearest and never below one pixel, rectangles by their edges; and whole
// pixels survive the trip through twips at any density.
#include "geometry/Twips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "settings/SettingsControls.h"

namespace {

const double kDensities[] = {96, 120, 144, 192};

TEST(Twips, PlacesSizesAndFontSizesAtEachDensity) {
    struct Case {
        double dpi;
        double twips;
        int place;  // rounded down
        int size;   // to the nearest, halves away from zero
    };
    const Case cases[] = {
        {96, 0, 0, 0},         {96, 15, 1, 1},        {96, 14, 0, 1},        {96, 7, 0, 0},
        {96, -1, -1, 0},       {96, 1695, 113, 113},  {120, 1695, 141, 141}, {120, 255, 21, 21},
        {120, 18, 1, 2},       {144, 1695, 169, 170}, {144, 255, 25, 26},    {144, 5, 0, 1},
        {192, 1695, 226, 226}, {192, 7, 0, 1},        {192, 3, 0, 0},        {192, 1440, 192, 192},
    };
    for (const Case& c : cases) {
        const PixelScale scale = PixelScale::FromDpi(c.dpi, c.dpi);
        EXPECT_EQ(scale.PlaceX(c.twips), c.place) << c.twips << " at " << c.dpi;
        EXPECT_EQ(scale.PlaceY(c.twips), c.place) << c.twips << " at " << c.dpi;
        EXPECT_EQ(scale.SizeX(c.twips), c.size) << c.twips << " at " << c.dpi;
        EXPECT_EQ(scale.SizeY(c.twips), c.size) << c.twips << " at " << c.dpi;
    }
    struct Font {
        double dpi;
        double points;
        int pixels;
    };
    for (const Font& f : {Font{96, 30, 40}, Font{120, 30, 50}, Font{144, 30, 60}, Font{192, 30, 80},
                          Font{96, 9.75, 13}, Font{120, 8, 13}, Font{144, 8.25, 17}, Font{96, 0, 1},
                          Font{96, -12, 1}}) {
        EXPECT_EQ(PixelScale::FromDpi(f.dpi, f.dpi).FontPixels(f.points), f.pixels)
            << f.points << " pt at " << f.dpi;
    }
}

TEST(Twips, EachAxisHasItsOwnDensityAndANoneReportedCountsAs96) {
    const PixelScale scale = PixelScale::FromDpi(144, 96);
    EXPECT_EQ(scale.PlaceX(1440), 144);
    EXPECT_EQ(scale.PlaceY(1440), 96);
    EXPECT_EQ(scale.FontPixels(72), 96) << "font sizes follow the vertical density";
    for (const double none : {0.0, -96.0, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()}) {
        const PixelScale fallback = PixelScale::FromDpi(none, none);
        EXPECT_EQ(fallback, PixelScale{}) << none;
        EXPECT_DOUBLE_EQ(fallback.TwipsPerPixelX(), 15.0);
    }
    // Far-off or broken values saturate instead of overflowing.
    EXPECT_EQ(scale.PlaceX(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(scale.SizeX(-1e300), std::numeric_limits<int>::min());
    EXPECT_EQ(scale.PlaceX(std::nan("")), 0);
}

TEST(Twips, ANewDensityIsTakenOnlyWithinWhatWindowsCanSend) {
    const PixelScale current = PixelScale::FromDpi(120, 120);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x;
        double y;
        bool taken;
    };
    const Case cases[] = {
        {96, 96, true},        {144, 144, true},      {480, 480, true},      {72, 72, true},
        {960, 960, true},      {192, 96, true},       {71, 71, false},       {961, 961, false},
        {10000, 10000, false}, {20000, 20000, false}, {65535, 65535, false}, {0, 0, false},
        {96, 65535, false},    {65535, 96, false},    {-96, -96, false},     {nan, 96, false},
    };
    for (const Case& c : cases) {
        const PixelScale after = current.AfterDpiChange(c.x, c.y);
        EXPECT_EQ(after, (c.taken ? PixelScale{c.x, c.y} : current)) << c.x << " x " << c.y;
    }
}

TEST(Twips, WholePixelsComeBackWholeAtAnyDensity) {
    // Densities whose twips per pixel are no exact binary number too.
    for (const double dpi : {96.0, 110.0, 120.0, 125.0, 144.0, 168.0, 192.0, 97.0, 288.0}) {
        const PixelScale scale = PixelScale::FromDpi(dpi, dpi);
        for (int pixels = -50; pixels <= 4000; ++pixels) {
            const double twips = scale.TwipsX(pixels);
            ASSERT_EQ(scale.PlaceX(twips), pixels) << pixels << " at " << dpi;
            ASSERT_EQ(scale.SizeX(twips), pixels) << pixels << " at " << dpi;
            ASSERT_EQ(scale.PlaceY(scale.TwipsY(pixels)), pixels) << pixels << " at " << dpi;
        }
    }
}

TEST(Twips, RectanglesThatMeetInTwipsMeetInPixels) {
    // Every control of the dialog, at every density: converted by its edges, a control ends
    // where its right-hand neighbour in twips begins, and no size goes below zero.
    for (const double dpi : kDensities) {
        const PixelScale scale = PixelScale::FromDpi(dpi, dpi);
        for (const ControlEntry& a : kSettingsControls) {
            const PixelRect pa = scale.Edges(a.place);
            EXPECT_GE(pa.width, 0) << a.name << " at " << dpi;
            EXPECT_GE(pa.height, 0) << a.name << " at " << dpi;
            for (const ControlEntry& b : kSettingsControls) {
                if (a.place.left + a.place.width != b.place.left) continue;
                EXPECT_EQ(pa.left + pa.width, scale.Edges(b.place).left)
                    << a.name << " | " << b.name << " at " << dpi;
            }
        }
        // The window's own client area by the same rule.
        EXPECT_EQ(scale.Edges(TwipsRect{0, 0, kSettingsWindow.clientWidth, 0}).width,
                  scale.PlaceX(kSettingsWindow.clientWidth));
    }
    // At 120 DPI: edges 1695 and 3390 twips land on 141 and 282, so the box is 141 wide, not
    // the 141.25 rounded twice.
    const PixelRect r = PixelScale::FromDpi(120, 120).Edges(1695, 255, 1695, 255);
    EXPECT_EQ(r, (PixelRect{141, 21, 141, 21}));
}

}  // namespace
