// White-on-black coverage made into a premultiplied colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "paint/Coverage.h"

// Runs TintCoverage in place over single pixels and then over a padded two-row canvas. The
// strongest of a pixel's three colour channels becomes the alpha, and each channel of the given
// colour is scaled by it. The alpha byte that comes in has no say, so 0xFF000000 counts as no ink.
TEST(Coverage, TheBrightestChannelIsTheAlphaOfThePremultipliedColour) {
    struct Case {
        const char* what;
        uint32_t coverage;
        uint32_t colour;
        uint32_t tinted;
    };
    // Half ink, 0x80, turns the colour's green 0x80 into 128 * 128 / 255 = 64.25, kept as 0x40.
    // The red fringe 0x40 scales a full green to 0x40 in the same way.
    const Case cases[] = {
        {"no ink stays empty, whatever was in the alpha", 0xFF000000, 0x00FF8000, 0x00000000},
        {"full ink is the colour, opaque", 0x00FFFFFF, 0x00FF8000, 0xFFFF8000},
        {"half ink halves every channel, rounding down", 0x00808080, 0x00FF8040, 0x80804020},
        {"a colour fringe counts its strongest channel", 0x00204080, 0x00FFFFFF, 0x80808080},
        {"one red fringe alone", 0x00400000, 0x0000FF00, 0x40004000},
        {"black ink keeps its alpha", 0x00FFFFFF, 0x00000000, 0xFF000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t pixel = c.coverage;
        TintCoverage(Canvas{&pixel, 1, 1, 1}, c.colour);
        EXPECT_EQ(pixel, c.tinted);
    }
}

TEST(Coverage, EveryPixelOfEveryRowIsTintedAndTheStrideLeftAlone) {
    // Two rows of two, a row three pixels apart: the third pixel of each row is not the canvas's.
    std::vector<uint32_t> pixels = {0x00FFFFFF, 0x00000000, 0x12345678,
                                    0x00808080, 0x00FFFFFF, 0x9ABCDEF0};
    TintCoverage(Canvas{pixels.data(), 2, 2, 3}, 0x000000FF);
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF0000FF, 0x00000000, 0x12345678, 0x80000080,
                                             0xFF0000FF, 0x9ABCDEF0}));
}
