// The button and shift codes the form's mouse handlers take: one bit for each button, and for
// each of Shift, Ctrl and Alt, that is down. Every front end builds them from these alone.
#pragma once

#include <cstdint>

inline constexpr int16_t kLeftButton = 1;
inline constexpr int16_t kRightButton = 2;
inline constexpr int16_t kMiddleButton = 4;
inline constexpr int16_t kShiftMask = 1;
inline constexpr int16_t kCtrlMask = 2;
inline constexpr int16_t kAltMask = 4;

struct MouseButtons {
    bool left = false;
    bool right = false;
    bool middle = false;
};

struct ShiftKeys {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

constexpr int16_t ButtonCode(MouseButtons down) {
    return static_cast<int16_t>((down.left ? kLeftButton : 0) | (down.right ? kRightButton : 0) |
                                (down.middle ? kMiddleButton : 0));
}

constexpr int16_t ShiftCode(ShiftKeys down) {
    return static_cast<int16_t>((down.shift ? kShiftMask : 0) | (down.ctrl ? kCtrlMask : 0) |
                                (down.alt ? kAltMask : 0));
}
