// Whole pixels: points, sizes and rectangles on a surface, origin at its top-left corner, the
// vertical axis pointing down.
#pragma once

#include <algorithm>

struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct PixelSize {
    int width = 0;
    int height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// A rectangle of whole pixels; empty when width or height is not above zero.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    // The last column and row inside it.
    int Right() const { return left + width - 1; }
    int Bottom() const { return top + height - 1; }
    // The part inside both; empty when they do not meet.
    PixelRect Intersected(const PixelRect& other) const {
        if (Empty() || other.Empty()) return {};
        const int l = std::max(left, other.left);
        const int t = std::max(top, other.top);
        const int r = std::min(Right(), other.Right());
        const int b = std::min(Bottom(), other.Bottom());
        if (r < l || b < t) return {};
        return PixelRect{l, t, r - l + 1, b - t + 1};
    }
    bool Intersects(const PixelRect& other) const {
        return !Empty() && !other.Empty() && left <= other.Right() && other.left <= Right() &&
               top <= other.Bottom() && other.top <= Bottom();
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    PixelRect United(const PixelRect& other) const {
        if (other.Empty()) return *this;
        if (Empty()) return other;
        const int l = std::min(left, other.left);
        const int t = std::min(top, other.top);
        return PixelRect{l, t, std::max(Right(), other.Right()) - l + 1,
                         std::max(Bottom(), other.Bottom()) - t + 1};
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where a window of this size goes centred on another window, moved as little as it takes to lie
// inside the area (the monitor's work area), its top-left corner first where it is larger.
inline PixelPoint CentredOn(PixelSize size, const PixelRect& on, const PixelRect& area) {
    const auto along = [](int length, int onStart, int onLength, int areaStart, int areaLength) {
        const int centred = onStart + (onLength - length) / 2;
        return std::max(areaStart, std::min(centred, areaStart + areaLength - length));
    };
    return PixelPoint{along(size.width, on.left, on.width, area.left, area.width),
                      along(size.height, on.top, on.height, area.top, area.height)};
}
