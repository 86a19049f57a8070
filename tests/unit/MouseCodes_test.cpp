// The mouse handlers' Button and Shift codes for every combination held.
#include <gtest/gtest.h>

#include "settings/MouseCodes.h"

TEST(MouseCodes, EachHeldButtonAndKeyAddsItsOwnBit) {
    struct Case {
        bool first, second, third;
        int16_t code;
    };
    const Case cases[] = {
        {false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2},
        {false, false, true, 4},  {true, true, false, 3},  {true, false, true, 5},
        {false, true, true, 6},   {true, true, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ButtonCode(c.first, c.second, c.third), c.code);  // left, right, middle
        EXPECT_EQ(ShiftCode(c.first, c.second, c.third), c.code);   // Shift, Ctrl, Alt
    }
}
