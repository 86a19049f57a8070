// Device pixels to logical ones.
#include "geometry/DeviceRatio.h"

#include <cmath>

namespace {

// A division by a ratio such as 1.4 is not exact: 21 / 1.4 comes out a hair above 15. Within
// this of a whole number, the quotient is that number.
constexpr double kHair = 1e-6;

bool Scales(double ratio) {
    return ratio > 1.0;  // false for NaN as well
}

}  // namespace

int LogicalPlace(int devicePixels, double ratio) {
    if (!Scales(ratio)) return devicePixels;
    return static_cast<int>(std::floor(devicePixels / ratio + kHair));
}

int LogicalLength(int devicePixels, double ratio) {
    if (!Scales(ratio)) return devicePixels;
    return static_cast<int>(std::ceil(devicePixels / ratio - kHair));
}

PixelSize LogicalSize(PixelSize devicePixels, double ratio) {
    return PixelSize{LogicalLength(devicePixels.width, ratio),
                     LogicalLength(devicePixels.height, ratio)};
}
