// The gradient as shown at 96, 120, 144 and 192 DPI: its size, the nearest-neighbour mapping
// that paint and picks share, and the pixels it paints.
#include "settings/GradientView.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>

namespace {

int32_t ImageAt(const GradientPixels& image, PixelPoint p) {
    return image[static_cast<std::size_t>(p.y) * kGradientWidth + static_cast<std::size_t>(p.x)];
}

struct Density {
    double dpi;
    PixelSize shown;
};

// 115 x 62 pixels of 15 twips each, to the nearest pixel at each density.
const Density kDensities[] = {
    {96, {115, 62}}, {120, {144, 78}}, {144, {173, 93}}, {192, {230, 124}}};

TEST(GradientView, KeepsItsSizeInTwipsAndIsTheImageItselfAt96Dpi) {
    for (const Density& d : kDensities) {
        EXPECT_EQ(GradientView::At(PixelScale::FromDpi(d.dpi, d.dpi)).Shown(), d.shown) << d.dpi;
    }
    // Never smaller than the image: below 96 DPI it would lose colours.
    EXPECT_EQ(GradientView::At(PixelScale::FromDpi(72, 72)).Shown(), (PixelSize{115, 62}));
    EXPECT_EQ(GradientView::At(PixelScale::FromDpi(144, 96)).Shown(), (PixelSize{173, 62}));
    EXPECT_EQ(GradientView(PixelSize{0, -3}).Shown(), (PixelSize{1, 1}));

    const GradientPixels image = MakeGradient();
    const GradientView unscaled = GradientView::At(PixelScale{});
    for (int y = 0; y < kGradientHeight; ++y) {
        for (int x = 0; x < kGradientWidth; ++x) {
            ASSERT_EQ(unscaled.ImagePixel({x, y}), (PixelPoint{x, y}));
        }
    }
    EXPECT_TRUE(unscaled.Pixels(image) == std::vector<int32_t>(image.begin(), image.end()));
}

TEST(GradientView, EveryImagePixelShowsAsABlockOfOneOrTwoPixelsAcrossAndDown) {
    for (const Density& d : kDensities) {
        const GradientView view = GradientView::At(PixelScale::FromDpi(d.dpi, d.dpi));
        // Along each axis the image indexes run 0, 0, 1, 1, 2... without a gap: every pixel of
        // the image is shown, in order, by one or two shown pixels (two at 192 DPI, for all).
        const auto runs = [&](int shown, int image, bool across) {
            std::vector<int> lengths(static_cast<std::size_t>(image), 0);
            int last = 0;
            for (int i = 0; i < shown; ++i) {
                const PixelPoint p = view.ImagePixel(across ? PixelPoint{i, 0} : PixelPoint{0, i});
                const int index = across ? p.x : p.y;
                ASSERT_TRUE(index == last || index == last + 1) << d.dpi << " at " << i;
                ASSERT_LT(index, image);
                ++lengths[static_cast<std::size_t>(index)];
                last = index;
            }
            for (int j = 0; j < image; ++j) {
                const int n = lengths[static_cast<std::size_t>(j)];
                EXPECT_TRUE(d.dpi == 96    ? n == 1
                            : d.dpi == 192 ? n == 2
                                           : n == 1 || n == 2)
                    << d.dpi << ": image index " << j << " shown " << n << " times";
            }
        };
        runs(d.shown.width, kGradientWidth, true);
        runs(d.shown.height, kGradientHeight, false);
        // The corners show the image's corners.
        const int r = d.shown.width - 1, b = d.shown.height - 1;
        EXPECT_EQ(view.ImagePixel({0, 0}), (PixelPoint{0, 0})) << d.dpi;
        EXPECT_EQ(view.ImagePixel({r, b}), (PixelPoint{114, 61})) << d.dpi;
        // Outside the shown area is outside the image, so a press there picks nothing.
        for (const PixelPoint out : {PixelPoint{-1, 0}, PixelPoint{0, -1}}) {
            const PixelPoint p = view.ImagePixel(out);
            EXPECT_TRUE(p.x < 0 || p.y < 0) << d.dpi;
        }
        for (const PixelPoint out : {PixelPoint{r + 1, 0}, PixelPoint{0, b + 1}}) {
            const PixelPoint p = view.ImagePixel(out);
            EXPECT_TRUE(p.x >= kGradientWidth || p.y >= kGradientHeight) << d.dpi;
        }
    }
    // 192 DPI doubles exactly.
    const GradientView doubled = GradientView::At(PixelScale::FromDpi(192, 192));
    for (const int x : {0, 1, 2, 3, 57, 228, 229}) {
        EXPECT_EQ(doubled.ImagePixel({x, x / 2}), (PixelPoint{x / 2, x / 4})) << x;
    }
}

TEST(GradientView, PaintsOnlyTheImagesOwnColoursEachWhereAPickFindsIt) {
    const GradientPixels image = MakeGradient();
    const std::set<int32_t> own(image.begin(), image.end());
    for (const Density& d : kDensities) {
        const GradientView view = GradientView::At(PixelScale::FromDpi(d.dpi, d.dpi));
        const std::vector<int32_t> shown = view.Pixels(image);
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(d.shown.width * d.shown.height));
        for (int y = 0; y < d.shown.height; ++y) {
            for (int x = 0; x < d.shown.width; ++x) {
                const int32_t c = shown[static_cast<std::size_t>(y * d.shown.width + x)];
                ASSERT_EQ(c, ImageAt(image, view.ImagePixel({x, y})))
                    << d.dpi << ": " << x << ", " << y;
                ASSERT_EQ(own.count(c), 1u);
            }
        }
        // The corners: black along the top, white along the bottom.
        const std::size_t w = static_cast<std::size_t>(d.shown.width);
        EXPECT_EQ(shown.front(), image.front()) << d.dpi;
        EXPECT_EQ(shown[w - 1], image[kGradientWidth - 1]) << d.dpi;
        EXPECT_EQ(shown[shown.size() - w], image[image.size() - kGradientWidth]) << d.dpi;
        EXPECT_EQ(shown.back(), image.back()) << d.dpi;
        EXPECT_EQ(shown.front(), 0x000000);
        EXPECT_EQ(shown.back(), 0xFFFFFF);
    }
}

}  // namespace
