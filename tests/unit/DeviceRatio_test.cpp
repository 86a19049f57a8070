// Device pixels to logical ones on scaled screens and back: places down, lengths up, rectangles
// outward, whole quotients exact.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/DeviceRatio.h"

namespace {

// Checks the conversion of device pixels to logical ones by a screen's ratio, first on chosen
// values, then by going there and back over a range of lengths. A place and a length differ by one
// pixel at most, and only when the division leaves a remainder.
struct RatioCase {
    double ratio;
    int device;
    int place;
    int length;
};

}  // namespace

// 1921 pixels at 1.25 are 1536.8 logical ones, so the place is 1536 and the length 1537.
TEST(DeviceRatio, PlacesRoundDownLengthsRoundUp) {
    const std::vector<RatioCase> cases = {
        {1.0, 1921, 1921, 1921},
        {1.25, 1920, 1536, 1536},
        {1.25, 1921, 1536, 1537},
        {1.5, 1921, 1280, 1281},
        {2.0, 1, 0, 1},
        {2.0, 0, 0, 0},
        // 21 / 1.4 and 15 * 1.4 / 1.4 are a hair off 15 in doubles; both are 15.
        {1.4, 21, 15, 15},
        {1.4, 22, 15, 16},
        {1.75, 3500, 2000, 2000},
        {3.0, 1000, 333, 334},
    };
    for (const RatioCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << " device pixels at " << c.ratio);
        EXPECT_EQ(LogicalPlace(c.device, c.ratio), c.place);
        EXPECT_EQ(LogicalLength(c.device, c.ratio), c.length);
    }
}

TEST(DeviceRatio, EveryWholeLogicalLengthComesBackFromItsDevicePixels) {
    for (const double ratio : {1.1, 1.2, 1.25, 1.4, 1.5, 1.75, 2.25}) {
        for (int logical = 1; logical <= 4096; ++logical) {
            const double device = std::round(logical * ratio);
            // Only lengths that land on a whole device pixel can come back exactly. At 1.1, 10
            // becomes 11 and is tested, while 1 becomes 1.1 and is skipped.
            if (std::abs(device - logical * ratio) > 1e-9) continue;  // not whole in device pixels
            ASSERT_EQ(LogicalLength(static_cast<int>(device), ratio), logical) << ratio;
            ASSERT_EQ(LogicalPlace(static_cast<int>(device), ratio), logical) << ratio;
        }
    }
}

TEST(DeviceRatio, NoScaleDownAndNoNumberLeaveThePixels) {
    // Ratios of one or less and not-a-number leave the pixels as they are, which also keeps zero
    // out of the division.
    for (const double ratio : {1.0, 0.5, 0.0, -2.0, std::nan("")}) {
        EXPECT_EQ(LogicalPlace(333, ratio), 333);
        EXPECT_EQ(LogicalLength(333, ratio), 333);
        EXPECT_EQ(LogicalSize(PixelSize{640, 400}, ratio), (PixelSize{640, 400}));
    }
    EXPECT_EQ(LogicalSize(PixelSize{641, 401}, 2.0), (PixelSize{321, 201}));
}

struct RectCase {
    double ratio;
    PixelRect from;
    PixelRect to;
};

TEST(DeviceRatio, LogicalRectanglesCoverEveryDevicePixelTheyTouch) {
    const std::vector<RectCase> cases = {
        {1.0, {3, 5, 7, 9}, {3, 5, 7, 9}},
        {2.0, {3, 5, 7, 9}, {6, 10, 14, 18}},
        {2.0, {0, 0, 512, 384}, {0, 0, 1024, 768}},
        {3.0, {1, 2, 1, 1}, {3, 6, 3, 3}},
        // 10 to 13 at 1.5 is 15 to 19.5: the half pixel is touched.
        {1.5, {10, 10, 3, 3}, {15, 15, 5, 5}},
        {1.25, {1, 0, 1, 4}, {1, 0, 2, 5}},
        // 15 logical pixels at 1.4 are 21 device pixels, though the product is a hair off.
        {1.4, {0, 0, 15, 15}, {0, 0, 21, 21}},
        {2.0, {4, 4, 0, 3}, {4, 4, 0, 3}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.left << "," << c.from.top << " " << c.from.width
                                        << "x" << c.from.height << " at " << c.ratio);
        EXPECT_EQ(DeviceRect(c.from, c.ratio), c.to);
    }
}

TEST(DeviceRatio, DeviceRectanglesComeBackAsTheLogicalPixelsHoldingThem) {
    const std::vector<RectCase> cases = {
        {1.0, {3, 5, 7, 9}, {3, 5, 7, 9}},
        {2.0, {6, 10, 14, 18}, {3, 5, 7, 9}},
        // An odd edge lies inside a logical pixel, which is taken whole.
        {2.0, {7, 11, 1, 1}, {3, 5, 1, 1}},
        {2.0, {7, 11, 2, 2}, {3, 5, 2, 2}},
        {1.5, {15, 15, 5, 5}, {10, 10, 4, 4}},
        {1.4, {0, 0, 21, 21}, {0, 0, 15, 15}},
        {3.0, {0, 0, 1, 1}, {0, 0, 1, 1}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.left << "," << c.from.top << " " << c.from.width
                                        << "x" << c.from.height << " at " << c.ratio);
        EXPECT_EQ(LogicalRect(c.from, c.ratio), c.to);
    }
}

TEST(DeviceRatio, BuffersAreTheSurfaceTimesTheScaleRounded) {
    EXPECT_EQ(DeviceSize(PixelSize{512, 384}, 2.0), (PixelSize{1024, 768}));
    EXPECT_EQ(DeviceSize(PixelSize{512, 384}, 1.0), (PixelSize{512, 384}));
    // A fractional scale's 1.25 of 1536 x 865 is 1920 x 1081.25.
    EXPECT_EQ(DeviceSize(PixelSize{1536, 865}, 1.25), (PixelSize{1920, 1081}));
    EXPECT_EQ(DeviceSize(PixelSize{1281, 721}, 1.5), (PixelSize{1922, 1082}));
}
