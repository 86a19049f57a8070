// A glyph's label in pixels, label sizes measured once per character and pixel size, and the
// glyphs as sprites: where their ink lies, what a frame repaints, which ones meet a part.
#include "saver/LabelGeometry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedRandom.h"
#include "app/Variables.h"
#include "saver/GlyphSprites.h"
#include "saver/PictographTable.h"

namespace {

// Labels of (code + size) x (2 x size) pixels; every question is counted.
class CountingFont final : public GlyphFont {
public:
    PixelSize MeasureLabel(char32_t shown, int pixelSize) override {
        ++asked[{shown, pixelSize}];
        return PixelSize{static_cast<int>(shown % 100) + pixelSize, 2 * pixelSize};
    }
    std::map<std::pair<char32_t, int>, int> asked;
};

TEST(LabelGeometry, ALabelsPlaceRoundsDownAndItsMeasuredSizeComesBackWhole) {
    const PixelScale scale = PixelScale::FromDpi(144, 144);  // 10 twips to the pixel
    Glyph glyph;
    glyph.left = 1239.0f;  // 123.9 pixels
    glyph.top = -0.5f;
    glyph.width = static_cast<float>(scale.TwipsX(37));
    glyph.height = static_cast<float>(scale.TwipsY(60));
    EXPECT_EQ(LabelPixels(glyph, scale), (PixelRect{123, -1, 37, 60}));
    glyph.width = -30;  // no negative size, whatever a field holds
    EXPECT_EQ(LabelPixels(glyph, scale).width, 0);
}

TEST(LabelGeometry, LabelSizesAreMeasuredOncePerCharacterAndPixelSizeAndGivenInTwips) {
    PixelScale scale = PixelScale::FromDpi(144, 144);
    CountingFont font;
    LabelSizes sizes(font, scale);
    const char32_t shown = Pictograph('H');
    // 30 points are 60 pixels at 144 DPI.
    const TwipsSize first = sizes.Measure('H', 30);
    EXPECT_FLOAT_EQ(first.width, static_cast<float>((shown % 100 + 60) * 10));
    EXPECT_FLOAT_EQ(first.height, 1200.0f);
    sizes.Measure('H', 30);
    EXPECT_EQ(font.asked[std::make_pair(shown, 60)], 1) << "the second time from the cache";
    // A code without a pictograph is measured as the white square it shows.
    sizes.Measure(32, 30);
    EXPECT_EQ(font.asked[std::make_pair(U'\u25A1', 60)], 1);
    // Another density: the scale is read at every measurement.
    scale = PixelScale::FromDpi(96, 96);
    const TwipsSize at96 = sizes.Measure('H', 30);
    EXPECT_EQ(font.asked[std::make_pair(shown, 40)], 1);
    EXPECT_FLOAT_EQ(at96.height, 1200.0f) << "the same size in twips at any density";
}

class Screen final : public FieldScreen {
public:
    float WidthTwips() const override { return 9600; }
    float HeightTwips() const override { return 7200; }
};

class FixedMeasure final : public GlyphMeasure {
public:
    TwipsSize Measure(uint8_t, int16_t) override { return {300, 450}; }  // 20 x 30 pixels
};

// Two glyphs placed by script: object 0 at (10, 20) pixels, object 1 at (100, 200).
struct TwoGlyphs {
    TwoGlyphs() {
        variables.SaverSettings = DefaultSettings();
        variables.SaverSettings.NumberOfObjects = 2;
        variables.SaverSettings.ObjectTint = 16;
        variables.SaverSettings.JumpSpeed = 1;
        // Per object: top, left, character, heading (a tint of 16 draws nothing).
        random.Push({20.0f * 15 / (7200 - 450), 10.0f * 15 / (9600 - 300), 0.1f, 0.9f,
                     200.0f * 15 / (7200 - 450), 100.0f * 15 / (9600 - 300), 0.2f, 0.9f});
        field.SetUp();
    }
    Variables variables;
    Screen screen;
    FixedMeasure measure;
    ScriptedRandom random;
    ScriptedClock clock;
    std::vector<std::string> warnings;
    GlyphField field{variables, screen,
                     measure,   random,
                     clock,     [this](const std::string& line) { warnings.push_back(line); }};
    PixelScale scale;
    int made = 0;
    // Every look's ink is the label's 6 x 8 pixels from (2, 3).
    GlyphSprites<int> sprites{scale, [this](const Glyph&, PixelSize label) {
                                  EXPECT_EQ(label, (PixelSize{20, 30}));
                                  return GlyphSprite<int>{++made, PixelRect{2, 3, 6, 8}};
                              }};
};

TEST(GlyphSprites, InkLiesWhereTheSpriteLiesInTheLabelAndEachLookIsMadeOnce) {
    TwoGlyphs g;
    const PixelRect label0 = g.sprites.LabelRect(g.field.Label1()[0]);
    const std::vector<PixelRect>& ink = g.sprites.ReadInk(g.field);
    ASSERT_EQ(ink.size(), 2u);
    EXPECT_EQ(ink[0], (PixelRect{label0.left + 2, label0.top + 3, 6, 8}));
    EXPECT_EQ(g.made, 2) << "two characters, two looks";
    g.sprites.ReadInk(g.field);
    EXPECT_EQ(g.made, 2);

    // Everything counts as changed the first time; then nothing until a glyph moves.
    const std::vector<PixelRect> first = g.sprites.TakeInk(g.field, PixelSize{640, 480});
    EXPECT_EQ(first.size(), 2u);
    EXPECT_TRUE(g.sprites.TakeInk(g.field, PixelSize{640, 480}).empty());
    const PixelRect before = g.sprites.ReadInk(g.field)[1];
    g.field.Tick();
    const PixelRect after = g.sprites.ReadInk(g.field)[1];
    ASSERT_NE(before, after);
    PixelRect both;
    for (const PixelRect& r : g.sprites.TakeInk(g.field, PixelSize{640, 480}))
        both = both.United(r);
    EXPECT_EQ(both.Intersected(before), before) << "the old place is repainted";
    EXPECT_EQ(both.Intersected(after), after) << "and the new one";
}

TEST(GlyphSprites, PlacementsAreTheGlyphsMeetingTheBoundsInObjectOrder) {
    TwoGlyphs g;
    EXPECT_TRUE(g.sprites.Placements(PixelRect{0, 0, 640, 480}).empty()) << "nothing painted yet";
    const std::vector<PixelRect> ink = g.sprites.ReadInk(g.field);
    g.sprites.TakeInk(g.field, PixelSize{640, 480});
    auto placed = g.sprites.Placements(PixelRect{0, 0, 640, 480});
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].rect, ink[0]);
    EXPECT_EQ(*placed[0].image, 1);
    EXPECT_EQ(*placed[1].image, 2);
    // Bounds that meet only the second glyph's ink.
    placed = g.sprites.Placements(PixelRect{ink[1].left, ink[1].top, 1, 1});
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(*placed[0].image, 2);
    EXPECT_TRUE(g.sprites.Placements(PixelRect{ink[1].Right() + 1, 0, 0, 480}).empty())
        << "empty bounds meet nothing";
}

TEST(GlyphSprites, APaintBetweenFramesDrawsTheGlyphsWhereTheLastFrameLeftThem) {
    // A frame paints what changed between two takes. A paint in between (an expose, the full
    // repaint after set-up) that drew a glyph where the field has it now would leave that image
    // behind: the next frame repaints only the place of the last take and the place then.
    TwoGlyphs g;
    const PixelSize surface{640, 480};
    g.sprites.TakeInk(g.field, surface);
    const PixelRect framed = g.sprites.ReadInk(g.field)[1];
    g.field.Tick();
    const PixelRect moved = g.sprites.ReadInk(g.field)[1];
    ASSERT_NE(framed, moved);
    const auto& exposed = g.sprites.Placements(PixelRect{0, 0, 640, 480});
    ASSERT_EQ(exposed.size(), 2u);
    EXPECT_EQ(exposed[1].rect, framed) << "drawn where the last frame left it";
    g.field.Tick();
    // The next frame repaints where the exposed paint drew it.
    PixelRect repainted;
    for (const PixelRect& r : g.sprites.TakeInk(g.field, surface))
        repainted = repainted.United(r);
    EXPECT_EQ(repainted.Intersected(framed), framed);
}

}  // namespace
