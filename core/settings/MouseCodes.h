// The Button and Shift codes the form's mouse handlers take: one bit a mouse button (left 1,
// right 2, middle 4) and one a modifier key (Shift 1, Ctrl 2, Alt 4), summed over those held.
#pragma once

#include <cstdint>

inline constexpr int16_t kLeftButton = 1;
inline constexpr int16_t kRightButton = 2;
inline constexpr int16_t kMiddleButton = 4;

inline constexpr int16_t kShiftKey = 1;
inline constexpr int16_t kCtrlKey = 2;
inline constexpr int16_t kAltKey = 4;

constexpr int16_t ButtonCode(bool left, bool right, bool middle) {
    return static_cast<int16_t>((left ? kLeftButton : 0) | (right ? kRightButton : 0) |
                                (middle ? kMiddleButton : 0));
}

constexpr int16_t ShiftCode(bool shift, bool ctrl, bool alt) {
    return static_cast<int16_t>((shift ? kShiftKey : 0) | (ctrl ? kCtrlKey : 0) |
                                (alt ? kAltKey : 0));
}
