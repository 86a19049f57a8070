// Pixels in memory: fills and copies stay inside the canvas and the rectangle, a premultiplied
// blend rounds as GDI's AlphaBlend does four pixels at a time and one at a time alike, and ink
// bounds find every pixel with coverage.
#include "paint/Canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Pixels {
    Pixels(int w, int h, uint32_t value)
        : width(w), height(h), bits(size_t(w) * size_t(h), value) {}
    Canvas View() { return Canvas{bits.data(), width, height, width}; }
    uint32_t At(int x, int y) const { return bits[size_t(y) * size_t(width) + size_t(x)]; }
    int width, height;
    std::vector<uint32_t> bits;
};

// The sum, channel by channel, that the blend must give.
uint32_t Over(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24;
    uint32_t r = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t dc = (d >> shift) & 0xFF;
        const uint32_t sc = (s >> shift) & 0xFF;
        r |= (sc + (dc * (255 - a) + 127) / 255) << shift;
    }
    return r;
}

TEST(Canvas, FillAndCopyStayInsideTheCanvasAndTheRectangle) {
    Pixels p(8, 6, 0);
    Fill(p.View(), PixelRect{-2, 4, 5, 10}, 0x00AABBCC);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(p.At(x, y), (x < 3 && y >= 4) ? 0x00AABBCCu : 0u) << x << "," << y;

    Pixels source(3, 2, 0);
    for (size_t i = 0; i < source.bits.size(); ++i)
        source.bits[i] = uint32_t(100 + i);
    Pixels q(8, 6, 7);
    // The source's pixel (0, 0) at (5, 1): only what it reaches within the rectangle changes.
    Copy(q.View(), PixelRect{0, 0, 7, 6}, ConstCanvas(source.View()), PixelPoint{5, 1});
    EXPECT_EQ(q.At(5, 1), 100u);
    EXPECT_EQ(q.At(6, 2), 104u);
    EXPECT_EQ(q.At(7, 1), 7u) << "outside the rectangle";
    EXPECT_EQ(q.At(4, 1), 7u) << "outside the source";
    EXPECT_EQ(PixelOfPacked(0x00332211), 0x00112233u) << "red in the low byte of a packed colour";
}

TEST(Canvas, BlendIsPremultipliedOverEveryPixelOfEveryRowAlike) {
    // Seven pixels a row: a run of four and a tail of three.
    Pixels sprite(7, 3, 0);
    const uint32_t samples[] = {0x00000000, 0xFF102030, 0x80402010, 0x01010101,
                                0x7F7F7F7F, 0xFFFFFFFF, 0x40000040};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            sprite.bits[size_t(y * 7 + x)] = samples[(x + y) % 7];
    Pixels target(10, 5, 0);
    for (size_t i = 0; i < target.bits.size(); ++i)
        target.bits[i] = uint32_t(0x00F0E0D0 + i * 0x010203);
    const std::vector<uint32_t> before = target.bits;
    Blend(target.View(), ConstCanvas(sprite.View()), PixelPoint{2, 1}, PixelRect{0, 0, 10, 3});
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 10; ++x) {
            const uint32_t old = before[size_t(y * 10 + x)];
            const bool covered = x >= 2 && x < 9 && y >= 1 && y < 3;  // the clip ends at row 3
            const uint32_t want = covered ? Over(old, sprite.At(x - 2, y - 1)) : old;
            EXPECT_EQ(target.At(x, y), want) << x << "," << y;
        }
    }
}

TEST(Canvas, BlendKeepsWhatLiesUnderClearRunsAndPutsSolidRunsAsTheyAre) {
    // Runs of four pixels wholly clear or wholly solid, as most of a glyph's box is, beside
    // mixed ones; each row shifted by a pixel so the runs fall across the groups of four.
    const std::vector<uint32_t> row = {0,          0,          0,          0,
                                       0xFF102030, 0xFFFFFFFF, 0xFF000000, 0xFF405060,
                                       0xFF102030, 0x80402010, 0,          0xFF000000};
    const int width = static_cast<int>(row.size());
    Pixels sprite(width, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < width; ++x)
            sprite.bits[size_t(y * width + x)] = row[size_t((x + width - y) % width)];
    Pixels target(width + 3, 4, 0);
    for (size_t i = 0; i < target.bits.size(); ++i)
        target.bits[i] = uint32_t(0x00A0B0C0 + i * 0x030201);
    const std::vector<uint32_t> before = target.bits;
    Blend(target.View(), ConstCanvas(sprite.View()), PixelPoint{1, 0}, target.View().Bounds());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < width + 3; ++x) {
            const uint32_t old = before[size_t(y * (width + 3) + x)];
            const bool covered = x >= 1 && x < width + 1;
            const uint32_t want = covered ? Over(old, sprite.At(x - 1, y)) : old;
            EXPECT_EQ(target.At(x, y), want) << x << "," << y;
        }
    }
}

TEST(Canvas, InkBoundsHoldEveryPixelWithCoverage) {
    Pixels image(9, 7, 0x00FFFFFF);  // colour without alpha is no ink
    EXPECT_TRUE(InkBounds(ConstCanvas(image.View())).Empty());
    image.bits[size_t(2 * 9 + 3)] = 0x01000000;
    image.bits[size_t(5 * 9 + 7)] = 0xFF000000;
    EXPECT_EQ(InkBounds(ConstCanvas(image.View())), (PixelRect{3, 2, 5, 4}));
}

}  // namespace
