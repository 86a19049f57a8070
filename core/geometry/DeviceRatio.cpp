// Device pixels to logical ones and back.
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

PixelRect LogicalRect(const PixelRect& device, double ratio) {
    if (!Scales(ratio) || device.Empty()) return device;
    const int left = LogicalPlace(device.left, ratio);
    const int top = LogicalPlace(device.top, ratio);
    // The end edge of the last device pixel, rounded up.
    const int right = static_cast<int>(std::ceil((device.left + device.width) / ratio - kHair));
    const int bottom = static_cast<int>(std::ceil((device.top + device.height) / ratio - kHair));
    return PixelRect{left, top, right - left, bottom - top};
}

PixelRect DeviceRect(const PixelRect& logical, double ratio) {
    if (!Scales(ratio) || logical.Empty()) return logical;
    const int left = static_cast<int>(std::floor(logical.left * ratio + kHair));
    const int top = static_cast<int>(std::floor(logical.top * ratio + kHair));
    const int right = static_cast<int>(std::ceil((logical.left + logical.width) * ratio - kHair));
    const int bottom = static_cast<int>(std::ceil((logical.top + logical.height) * ratio - kHair));
    return PixelRect{left, top, right - left, bottom - top};
}

PixelSize DeviceSize(PixelSize logical, double ratio) {
    if (!Scales(ratio)) return logical;
    return PixelSize{static_cast<int>(std::lround(logical.width * ratio)),
                     static_cast<int>(std::lround(logical.height * ratio))};
}
