// The colour gradient against its rule and the reference image, and SplitColor.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "settings/Gradient.h"
#include "settings/SplitColor.h"

namespace {

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The darkest and brightest levels are the smallest and largest channel of a pixel and hold for
// the whole row: in row 5, (33, 9, 19) and (10, 9, 33) both give 9 and 33.
struct ReferenceRow {
    int row;
    int darkest;
    int brightest;
    std::array<Rgb, 4> pixels;  // columns 0, 32, 73, 114
};

// Same order as ReferenceRow::pixels, since the two are read with one index; reordering one
// without the other compares the wrong pixels.
constexpr std::array<int, 4> kReferenceColumns{0, 32, 73, 114};

const std::array<ReferenceRow, 15> kReference{{
    {0, 0, 0, {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}},
    {1, 3, 5, {{{5, 3, 4}, {3, 3, 5}, {3, 5, 3}, {5, 3, 3}}}},
    {5, 9, 33, {{{33, 9, 19}, {10, 9, 33}, {9, 33, 10}, {33, 9, 9}}}},
    {10, 11, 71, {{{71, 11, 35}, {12, 11, 71}, {11, 71, 12}, {71, 11, 11}}}},
    {15, 10, 114, {{{114, 10, 52}, {12, 10, 114}, {10, 114, 12}, {114, 10, 10}}}},
    {20, 6, 158, {{{158, 6, 67}, {10, 6, 158}, {6, 158, 10}, {158, 6, 6}}}},
    {25, 2, 204, {{{204, 2, 83}, {7, 2, 204}, {2, 204, 7}, {204, 2, 2}}}},
    {31, 0, 254, {{{254, 0, 102}, {6, 0, 254}, {0, 254, 6}, {254, 0, 0}}}},
    {35, 33, 255, {{{255, 33, 122}, {38, 33, 255}, {33, 255, 38}, {255, 33, 33}}}},
    {40, 78, 252, {{{252, 78, 148}, {82, 78, 252}, {78, 252, 82}, {252, 78, 78}}}},
    {45, 122, 248, {{{248, 122, 172}, {125, 122, 248}, {122, 248, 125}, {248, 122, 122}}}},
    {50, 167, 245, {{{245, 167, 198}, {169, 167, 245}, {167, 245, 169}, {245, 167, 167}}}},
    {55, 206, 246, {{{246, 206, 222}, {207, 206, 246}, {206, 246, 207}, {246, 206, 206}}}},
    {60, 242, 252, {{{252, 242, 246}, {242, 242, 252}, {242, 252, 242}, {252, 242, 242}}}},
    {61, 255, 255, {{{255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}}}},
}};

// Pixels are stored row by row with red in the lowest byte, then green, then blue. With a width of
// 115, column 114 of row 31 is element 31 * 115 + 114 = 3679. Both coordinates must lie inside the
// image, as nothing here checks them.
Rgb At(const GradientPixels& image, int x, int y) {
    const int32_t c = image[size_t(y) * kGradientWidth + size_t(x)];
    return {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF};
}

class GradientTest : public ::testing::Test {
protected:
    GradientPixels image = MakeGradient();
};

}  // namespace

TEST_F(GradientTest, EveryReferencePixelIsExact) {
    for (const ReferenceRow& ref : kReference) {
        for (size_t i = 0; i < kReferenceColumns.size(); ++i) {
            const Rgb got = At(image, kReferenceColumns[i], ref.row);
            const Rgb& want = ref.pixels[i];
            // Rgb has no stream operator, so the message spells out the channels that were found.
            EXPECT_EQ(got, want) << "row " << ref.row << " column " << kReferenceColumns[i]
                                 << ": got (" << got.r << ", " << got.g << ", " << got.b << ")";
        }
    }
}

// Complements the exact samples by covering every pixel, each channel being compared with the
// rule's fractional value.
TEST_F(GradientTest, EveryPixelIsWithinTheToleranceOfTheHslRule) {
    double worst = 0.0;
    for (int y = 0; y < kGradientHeight; ++y) {
        for (int x = 0; x < kGradientWidth; ++x) {
            const Rgb got = At(image, x, y);
            const GradientColour rule = GradientRule(x, y);
            // Updated before the assertions, but recorded only if every pixel passes, because a
            // failed ASSERT leaves the test at once.
            worst = std::max({worst, std::abs(got.r - rule.red), std::abs(got.g - rule.green),
                              std::abs(got.b - rule.blue)});
            ASSERT_LE(std::abs(got.r - rule.red), kGradientTolerance) << x << "," << y;
            ASSERT_LE(std::abs(got.g - rule.green), kGradientTolerance) << x << "," << y;
            ASSERT_LE(std::abs(got.b - rule.blue), kGradientTolerance) << x << "," << y;
        }
    }
    RecordProperty("worst_distance", std::to_string(worst));
}

// Only the hue may change along a row, so collecting each pixel's smallest and largest channel in
// sets must leave exactly one value in each.
TEST_F(GradientTest, EachRowHasOneDarkestAndOneBrightestLevel) {
    for (int y = 0; y < kGradientHeight; ++y) {
        std::set<int> darkest, brightest;
        for (int x = 0; x < kGradientWidth; ++x) {
            const Rgb p = At(image, x, y);
            darkest.insert(std::min({p.r, p.g, p.b}));
            brightest.insert(std::max({p.r, p.g, p.b}));
        }
        EXPECT_EQ(darkest.size(), 1u) << "row " << y;
        EXPECT_EQ(brightest.size(), 1u) << "row " << y;
    }
    for (const ReferenceRow& ref : kReference) {
        // Column 57 is not one of the sampled reference columns, so this also ties the listed
        // levels to a pixel that the exact comparison does not look at.
        const Rgb p = At(image, 57, ref.row);
        EXPECT_EQ(std::min({p.r, p.g, p.b}), ref.darkest) << "row " << ref.row;
        EXPECT_EQ(std::max({p.r, p.g, p.b}), ref.brightest) << "row " << ref.row;
    }
}

TEST_F(GradientTest, TopRowIsBlackBottomRowWhiteAndTheHueRunsRoseToRed) {
    for (int x = 0; x < kGradientWidth; ++x) {
        EXPECT_EQ(At(image, x, 0), (Rgb{0, 0, 0}));
        EXPECT_EQ(At(image, x, kGradientHeight - 1), (Rgb{255, 255, 255}));
    }
    // Along the saturated row the brightest channel moves red, blue, green, red.
    auto brightestChannel = [&](int x) {
        // Row 31 runs from level 0 to 254, which keeps the leading channel clear of the others at
        // the columns tested. On a tie red wins over green and blue, and green over blue, so a
        // black or white row would answer 'r' throughout.
        const Rgb p = At(image, x, 31);
        return p.r >= p.g && p.r >= p.b ? 'r' : (p.g >= p.b ? 'g' : 'b');
    };
    EXPECT_EQ(brightestChannel(5), 'r');
    EXPECT_EQ(brightestChannel(33), 'b');
    EXPECT_EQ(brightestChannel(73), 'g');
    EXPECT_EQ(brightestChannel(110), 'r');
}

// Components come out as red, green, blue, by remainder and division by 256 and not by masking,
// which would turn -1 into 255s. For -257 the remainder is -1 and the quotient -1, whose own
// remainder is -1 and quotient 0, giving {-1, -1, 0}. Bits above the third byte are dropped, as
// 0x7FFFFFFF shows.
TEST(SplitColor, SplitsPackedColoursAndKeepsTheSignOfTheDividend) {
    struct Case {
        int32_t packed;
        std::array<int16_t, 3> components;
    };
    const Case cases[] = {
        {0, {0, 0, 0}},
        {0xFFFFFF, {255, 255, 255}},
        {254 | (0 << 8) | (102 << 16), {254, 0, 102}},
        {0x00804020, {0x20, 0x40, 0x80}},
        {0x7FFFFFFF, {255, 255, 255}},
        {-1, {-1, 0, 0}},  // truncating division: -1 div 256 is 0
        {-257, {-1, -1, 0}},
        {INT32_MIN, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitColor(c.packed), c.components) << c.packed;
    }
    // Checked while compiling, so SplitColor has to remain usable in constant expressions.
    static_assert(SplitColor(0x00336699) == std::array<int16_t, 3>{0x99, 0x66, 0x33});
}
