// The placements' index: the rects meeting a part, as testing every rect would find them,
// ascending, whatever the sizes, places and parts; cells about twice the rects' size.
#include "saver/PlacementIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Rects = std::vector<PixelRect>;

std::vector<uint32_t> EveryOneTested(const Rects& rects, const PixelRect& part) {
    std::vector<uint32_t> meeting;
    for (uint32_t i = 0; i < rects.size(); ++i) {
        if (rects[i].Intersects(part)) meeting.push_back(i);
    }
    return meeting;
}

TEST(PlacementIndex, FindsWhatTestingEveryRectFindsInOrder) {
    struct Case {
        const char* name;
        int count;
        int size;    // largest side
        int spread;  // places within -spread / 4 .. spread
    };
    const std::vector<Case> cases = {
        {"glyphs on a screen", 200, 40, 1920},
        {"a few large ones", 12, 600, 1920},
        {"mixed with a few past the edges", 100, 150, 800},
        {"far apart", 30, 20, 30000},
        {"one", 1, 10, 100},
    };
    for (const Case& c : cases) {
        std::mt19937 random(7);
        const auto upTo = [&](int n) { return static_cast<int>(random() % uint32_t(n)); };
        Rects rects;
        for (int i = 0; i < c.count; ++i) {
            // Every seventh one empty, as a glyph that shows no ink.
            const int width = i % 7 == 3 ? 0 : 1 + upTo(c.size);
            rects.push_back(PixelRect{upTo(c.spread + c.spread / 4) - c.spread / 4,
                                      upTo(c.spread + c.spread / 4) - c.spread / 4, width,
                                      1 + upTo(c.size)});
        }
        PlacementIndex index;
        index.Build(rects);
        for (int q = 0; q < 300; ++q) {
            // Parts from a pixel to wider than everything, some beyond every rect.
            const int side = q % 10 == 0 ? 2 * c.spread : 1 + upTo(3 * c.size);
            const PixelRect part{upTo(c.spread * 2) - c.spread / 2,
                                 upTo(c.spread * 2) - c.spread / 2, side, 1 + upTo(3 * c.size)};
            ASSERT_EQ(index.Meeting(part), EveryOneTested(rects, part)) << c.name << ", part " << q;
        }
        EXPECT_TRUE(index.Meeting(PixelRect{0, 0, 0, 50}).empty()) << c.name << ": empty part";
    }
}

TEST(PlacementIndex, CellsAreAboutTwiceTheRectsSizeWithinBounds) {
    struct Case {
        Rects rects;
        int cellPixels;
    };
    const std::vector<Case> cases = {
        {{}, 8},
        {{{0, 0, 29, 28}, {500, 300, 31, 30}}, 64},
        {{{0, 0, 200, 180}, {900, 700, 190, 210}}, 512},
        {{{0, 0, 2, 2}, {10, 10, 3, 3}}, 8},  // no smaller than 8
        // Far apart and small: the grid grows coarser instead of larger.
        {{{-40000, -40000, 4, 4}, {40000, 40000, 4, 4}}, 512},
    };
    for (const Case& c : cases) {
        PlacementIndex index;
        index.Build(c.rects);
        EXPECT_EQ(index.CellPixels(), c.cellPixels) << c.rects.size() << " rects";
        for (uint32_t i = 0; i < c.rects.size(); ++i)
            EXPECT_EQ(index.Meeting(c.rects[i]), (std::vector<uint32_t>{i}));
    }
}

TEST(PlacementIndex, ABuildReplacesTheRectsBefore) {
    PlacementIndex index;
    index.Build({{0, 0, 10, 10}, {20, 0, 10, 10}});
    EXPECT_EQ(index.Meeting(PixelRect{0, 0, 30, 10}), (std::vector<uint32_t>{0, 1}));
    index.Build({{100, 100, 10, 10}});
    EXPECT_TRUE(index.Meeting(PixelRect{0, 0, 30, 10}).empty());
    EXPECT_EQ(index.Meeting(PixelRect{105, 105, 1, 1}), (std::vector<uint32_t>{0}));
    index.Build({});
    EXPECT_TRUE(index.Meeting(PixelRect{0, 0, 1000, 1000}).empty());
}

}  // namespace
