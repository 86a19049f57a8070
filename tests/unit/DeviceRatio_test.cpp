// Device pixels to logical ones on scaled screens: places down, lengths up, whole quotients exact.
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
