// The dragged thumb's value.
#include "settings/ThumbDrag.h"

#include <algorithm>
#include <cmath>

namespace {

// a * b / c to the nearest, halves away from zero, as a system scroll bar places its thumb.
long long MulDivNearest(long long a, long long b, long long c) {
    return std::llround(static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(c));
}

}  // namespace

ThumbDrag::ThumbDrag(ScrollRange range, int startValue, int travelPixels)
    : minimum_(range.minimum),
      span_(std::max(0, range.maximum - range.minimum)),
      start_(startValue),
      travel_(std::max(0, travelPixels)) {
    start_ = Clamped(startValue);
}

int ThumbDrag::Clamped(long long value) const {
    return static_cast<int>(std::clamp<long long>(value, minimum_, minimum_ + span_));
}

int ThumbDrag::ValueAt(int movedPixels) const {
    if (!FollowsPointer()) return Clamped(static_cast<long long>(start_) + movedPixels);
    // The pixel the thumb stands on for the start value, moved with the pointer, and the value
    // whose place is nearest to it; with a pixel for every value, no movement is no change.
    const long long startPixel = MulDivNearest(start_ - minimum_, travel_, span_);
    return Clamped(minimum_ + MulDivNearest(startPixel + movedPixels, span_, travel_));
}
