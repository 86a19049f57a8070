// Sprites by look: glyphs of the same character, size and colour share one sprite, made once;
// nothing shows before set-up.
#include "saver/GlyphLooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedRandom.h"
#include "app/Variables.h"

namespace {

class Screen final : public FieldScreen {
public:
    float WidthTwips() const override { return 9600; }
    float HeightTwips() const override { return 7200; }
};

class SizeByPoints final : public GlyphMeasure {
public:
    TwipsSize Measure(uint8_t, int16_t points) override { return {points * 12.0f, points * 20.0f}; }
};

TEST(GlyphLooks, GlyphsThatLookAlikeShareOneSpriteMadeOnce) {
    Variables variables;
    variables.SaverSettings = DefaultSettings();
    variables.SaverSettings.NumberOfObjects = 4;
    variables.SaverSettings.ObjectTint = 6;  // "Red": one draw for the red component
    Screen screen;
    SizeByPoints measure;
    ScriptedRandom random;
    ScriptedClock clock;
    // Per object: top, left, red, character, heading. Objects 0 and 2 look alike; 1 has another
    // character, 3 another red.
    random.Push({0.1f, 0.1f, 0.5f, 0.5f, 0.1f,  //
                 0.2f, 0.2f, 0.5f, 0.6f, 0.1f,  //
                 0.3f, 0.3f, 0.5f, 0.5f, 0.1f,  //
                 0.4f, 0.4f, 0.9f, 0.5f, 0.1f});
    std::vector<std::string> warnings;
    GlyphField field(variables, screen, measure, random, clock,
                     [&](const std::string& line) { warnings.push_back(line); });
    EXPECT_FALSE(field.Shown(0)) << "the template shows only once set-up has run";
    field.SetUp();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(field.Shown(i)) << i;
    EXPECT_FALSE(field.Shown(4));

    SpritesByLook<int> sprites;
    std::vector<uint8_t> made;
    const auto make = [&](const Glyph& glyph) {
        made.push_back(glyph.caption);
        return static_cast<int>(made.size());
    };
    sprites.Sync(field, make);
    ASSERT_EQ(sprites.size(), 4u);
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(sprites.Looks(), 3u);
    EXPECT_EQ(sprites[0], sprites[2]);
    EXPECT_NE(sprites[0], sprites[1]);
    EXPECT_NE(sprites[0], sprites[3]);
    sprites.Sync(field, make);
    EXPECT_EQ(made.size(), 3u) << "no look changed: nothing is made again";
}

}  // namespace
