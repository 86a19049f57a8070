// A scroll bar's thumb dragged with the pointer. Where the thumb's travel has a pixel for every
// value, the thumb stays under the pointer, as any scroll bar's does; where the range has more
// values than that, the value moves by one for each pixel the pointer moves, so a drag still
// reaches every value of the range, the thumb trailing the pointer.
#pragma once

#include "settings/SettingsControls.h"

class ThumbDrag {
public:
    // A drag from startValue on a bar whose thumb travels this many pixels between the ends of
    // its trough (the trough less the thumb).
    ThumbDrag(ScrollRange range, int startValue, int travelPixels);

    // The value after the pointer has moved this many pixels along the bar since the press
    // (towards the maximum when positive), within the range.
    int ValueAt(int movedPixels) const;
    // Whether the thumb keeps under the pointer (every value has a pixel of the travel).
    bool FollowsPointer() const { return span_ > 0 && travel_ >= span_; }

private:
    int Clamped(long long value) const;

    int minimum_;
    int span_;  // maximum less minimum
    int start_;
    int travel_;
};
