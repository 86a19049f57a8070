// The button and shift codes of the mouse handlers.
#include <gtest/gtest.h>

#include "settings/MouseCodes.h"

// ButtonCode and ShiftCode each pack three held-down flags into one number, the first field worth
// 1, the second 2 and the third 4, so each combination has its own code from 0 to 7.
TEST(MouseCodes, EachButtonDownIsOneBitLeftRightMiddle) {
    struct Case {
        const char* down;
        // In the order left, right, middle: right and middle together are 2 + 4 = 6.
        MouseButtons buttons;
        int16_t code;
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"left", {true, false, false}, 1},
        {"right", {false, true, false}, 2},
        {"middle", {false, false, true}, 4},
        {"left and right", {true, true, false}, 3},
        {"right and middle", {false, true, true}, 6},
        {"all three", {true, true, true}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.down);
        EXPECT_EQ(ButtonCode(c.buttons), c.code);
    }
}

TEST(MouseCodes, EachShiftKeyDownIsOneBitShiftCtrlAlt) {
    struct Case {
        const char* down;
        // In the order Shift, Ctrl, Alt: Shift and Alt together are 1 + 4 = 5.
        ShiftKeys keys;
        int16_t code;
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"Shift", {true, false, false}, 1},
        {"Ctrl", {false, true, false}, 2},
        {"Alt", {false, false, true}, 4},
        {"Shift and Alt", {true, false, true}, 5},
        {"Ctrl and Alt", {false, true, true}, 6},
        {"all three", {true, true, true}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.down);
        EXPECT_EQ(ShiftCode(c.keys), c.code);
    }
}
