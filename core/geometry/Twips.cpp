// The twips and pixel conversions.
#include "geometry/Twips.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Saturates instead of leaving the int range (a hand-edited size, a far-off place).
int ToInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    if (value <= kMin) return std::numeric_limits<int>::min();
    if (value >= kMax) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

double UsableDpi(double dpi) {
    return std::isfinite(dpi) && dpi > 0.0 ? dpi : kDefaultDpi;
}

// Multiplied by the density first: 1440 / DPI is no exact number at most densities. A result
// within rounding noise of a whole pixel is that pixel, so a place made of whole pixels (a
// measured size, a monitor's corner) never rounds down to the pixel before.
double Pixels(double twips, double dpi) {
    constexpr double kNoise = 1e-9;
    const double pixels = twips * dpi / kTwipsPerInch;
    const double whole = std::round(pixels);
    return std::abs(pixels - whole) <= kNoise * std::max(1.0, std::abs(whole)) ? whole : pixels;
}

}  // namespace

PixelScale PixelScale::FromDpi(double x, double y) {
    return PixelScale{UsableDpi(x), UsableDpi(y)};
}

PixelScale PixelScale::AfterDpiChange(double x, double y) const {
    const auto within = [](double dpi) {
        return dpi >= kLowestWindowDpi && dpi <= kHighestWindowDpi;  // false for NaN
    };
    return within(x) && within(y) ? PixelScale{x, y} : *this;
}

int PixelScale::PlaceX(double twips) const {
    return ToInt(std::floor(Pixels(twips, dpiX)));
}

int PixelScale::PlaceY(double twips) const {
    return ToInt(std::floor(Pixels(twips, dpiY)));
}

int PixelScale::SizeX(double twips) const {
    return ToInt(std::round(Pixels(twips, dpiX)));
}

int PixelScale::SizeY(double twips) const {
    return ToInt(std::round(Pixels(twips, dpiY)));
}

PixelRect PixelScale::Edges(double left, double top, double width, double height) const {
    const int l = PlaceX(left);
    const int t = PlaceY(top);
    return PixelRect{l, t, PlaceX(left + width) - l, PlaceY(top + height) - t};
}

PixelRect PixelScale::Edges(const TwipsRect& twips) const {
    return Edges(twips.left, twips.top, twips.width, twips.height);
}

int PixelScale::FontPixels(double points) const {
    const int pixels = ToInt(std::round(points * dpiY / kPointsPerInch));
    return pixels < 1 ? 1 : pixels;
}
