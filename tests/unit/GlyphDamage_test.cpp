// Glyph damage: old and new ink in fixed rows, spans merged across small gaps, equal rows
// joined, everything cut to the surface.
#include "saver/GlyphDamage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Readable failures.
void PrintTo(const PixelRect& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

namespace {

using Rects = std::vector<PixelRect>;

constexpr int kWidth = 640;
constexpr int kHeight = 470;  // the last row is cut short: 470 - 448 = 22

// One step from painted ink to new ink. The two lists are matched by position, so both have the
// same length, and an empty rectangle stands for a glyph that is not shown.
struct DamageCase {
    const char* name;
    Rects before;  // the ink painted already
    Rects now;
    Rects damage;
};

// Damage comes in rows 32 pixels high. A glyph moved from y 10 to y 20 with height 20 reaches from
// 10 to 40, so it touches the rows at 0 and 32. In the first, old and new ink join from x 10 to
// 34; the second holds only the new ink.
TEST(GlyphDamage, FramesRepaintTheOldAndNewInkInRows) {
    const std::vector<DamageCase> cases = {
        {"nothing moved", {{10, 10, 20, 20}}, {{10, 10, 20, 20}}, {}},
        {"one move down a row",
         {{10, 10, 20, 20}},
         {{12, 40, 20, 20}},
         {{10, 0, 20, 32}, {12, 32, 20, 32}}},
        {"one move within the rows",
         {{10, 10, 20, 20}},
         {{14, 20, 20, 20}},
         {{10, 0, 24, 32}, {14, 32, 20, 32}}},
        {"equal rows join", {{}}, {{100, 0, 10, 100}}, {{100, 0, 10, 128}}},
        {"a gap of 16 stays apart",
         {{}, {}},
         {{0, 0, 10, 10}, {26, 0, 10, 10}},
         {{0, 0, 10, 32}, {26, 0, 10, 32}}},
        {"a gap of 15 merges", {{}, {}}, {{0, 0, 10, 10}, {25, 0, 10, 10}}, {{0, 0, 35, 32}}},
        {"hidden now: only the old place", {{50, 64, 10, 10}}, {{}}, {{50, 64, 10, 32}}},
        {"cut to the surface", {{}}, {{-5, 460, 20, 30}}, {{0, 448, 15, 22}}},
        {"wholly outside", {{}}, {{700, 500, 10, 10}}, {}},
        {"unchanged glyphs add nothing",
         {{300, 300, 10, 10}, {0, 0, 5, 5}},
         {{300, 300, 10, 10}, {0, 1, 5, 5}},
         {{0, 0, 5, 32}}},
    };
    for (const DamageCase& c : cases) {
        GlyphDamage damage;
        // Puts the starting ink in place as painted; its own damage is of no interest here.
        damage.Take(c.before, kWidth, kHeight);
        EXPECT_EQ(damage.Take(c.now, kWidth, kHeight), c.damage) << c.name;
        // Each call remembers its rectangles, so the same ink again yields nothing.
        EXPECT_TRUE(damage.Take(c.now, kWidth, kHeight).empty()) << c.name << ": taken as painted";
    }
}

// Here the boxes are not widened to rows. A small move needs one box of 22 * 23 = 506 pixels, less
// than the two places' 800. At the corner the common box would be 35 * 35 = 1225, so the two
// places stay separate.
TEST(GlyphDamage, InkDamageIsEachChangedGlyphsOldAndNewInk) {
    const std::vector<DamageCase> cases = {
        {"nothing moved", {{10, 10, 20, 20}}, {{10, 10, 20, 20}}, {}},
        {"a small move: one box", {{10, 10, 20, 20}}, {{12, 13, 20, 20}}, {{10, 10, 22, 23}}},
        {"a far move: both places",
         {{10, 10, 20, 20}},
         {{200, 300, 20, 20}},
         {{10, 10, 20, 20}, {200, 300, 20, 20}}},
        {"meeting at a corner: the box is larger",
         {{0, 0, 20, 20}},
         {{15, 15, 20, 20}},
         {{0, 0, 20, 20}, {15, 15, 20, 20}}},
        {"hidden now: only the old place", {{50, 64, 10, 10}}, {{}}, {{50, 64, 10, 10}}},
        {"shown now: only the new place", {{}}, {{50, 64, 10, 10}}, {{50, 64, 10, 10}}},
        {"cut to the surface", {{}}, {{-5, 460, 20, 30}}, {{0, 460, 15, 10}}},
        {"wholly outside", {{}}, {{700, 500, 10, 10}}, {}},
        {"in glyph order, unchanged ones left out",
         {{300, 300, 10, 10}, {0, 0, 5, 5}, {100, 100, 5, 5}},
         {{300, 302, 10, 10}, {0, 0, 5, 5}, {100, 101, 5, 5}},
         {{300, 300, 10, 12}, {100, 100, 5, 6}}},
    };
    for (const DamageCase& c : cases) {
        GlyphDamage damage;
        damage.TakeInk(c.before, kWidth, kHeight);
        EXPECT_EQ(damage.TakeInk(c.now, kWidth, kHeight), c.damage) << c.name;
        EXPECT_TRUE(damage.TakeInk(c.now, kWidth, kHeight).empty()) << c.name << ": as painted";
        // Either form counts the places as painted for the other.
        EXPECT_TRUE(damage.Take(c.now, kWidth, kHeight).empty()) << c.name;
    }
}

// Neighbours are 2 pixels apart, well under the gap of 16 that keeps spans separate. The last
// glyph starts at 49 * 12 = 588 and ends at 598, the width of the single rectangle.
TEST(GlyphDamage, ManyGlyphsInOneRowStayOneRectangle) {
    GlyphDamage damage;
    Rects ink;
    for (int i = 0; i < 50; ++i)
        ink.push_back(PixelRect{i * 12, 40, 10, 10});
    const Rects& rects = damage.Take(ink, kWidth, kHeight);
    EXPECT_EQ(rects, (Rects{{0, 32, 598, 32}}));
}

// Right and bottom edges are exclusive, so rectangles that only touch at x 10 share nothing. In
// the last case, x from -3 to 1 leaves one column, and y from 2 to 102 is cut at 10, leaving 8
// rows.
TEST(PixelRect, IntersectionsAreTheCommonPartOrEmpty) {
    const PixelRect a{0, 0, 10, 10};
    EXPECT_EQ(a.Intersected({5, 5, 10, 10}), (PixelRect{5, 5, 5, 5}));
    EXPECT_TRUE(a.Intersected({10, 0, 5, 5}).Empty());
    EXPECT_TRUE(a.Intersected({}).Empty());
    EXPECT_EQ(a.Intersected({-3, 2, 4, 100}), (PixelRect{0, 2, 1, 8}));
}

}  // namespace
