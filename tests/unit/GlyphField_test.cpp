// The glyph field's set-up and tick, driven by a scripted random source and a fake screen.
#include "saver/GlyphField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "ScriptedRandom.h"
#include "app/PackedColour.h"
#include "saver/PictographTable.h"
#include "system/SystemRandom.h"

namespace {

constexpr float kScreenW = 28800;  // 1920 x 1080 pixels at 15 twips
constexpr float kScreenH = 16200;

class FakeScreen final : public FieldScreen {
public:
    float WidthTwips() const override {
        ++widthReads;
        return width;
    }
    float HeightTwips() const override {
        ++heightReads;
        return height;
    }
    float width = kScreenW;
    float height = kScreenH;
    mutable int widthReads = 0;
    mutable int heightReads = 0;
};

// Sizes that depend on the character, so a measurement with the wrong caption shows.
class FakeMeasure final : public GlyphMeasure {
public:
    TwipsSize Measure(uint8_t code, int16_t points) override {
        ++calls;
        return {static_cast<float>(points * 12 + code), static_cast<float>(points * 20 + code)};
    }
    int calls = 0;
};

float R(int k) {
    return static_cast<float>(k) / 16777216.0f;
}  // k / 2^24
constexpr float kAlmostOne = 16777215.0f / 16777216.0f;

struct Field {
    Variables variables;
    FakeScreen screen;
    FakeMeasure measure;
    ScriptedRandom random;
    ScriptedClock clock;
    std::vector<std::string> warnings;
    GlyphField field{variables, screen,
                     measure,   random,
                     clock,     [this](const std::string& line) { warnings.push_back(line); }};

    explicit Field(int16_t objects = 1, int16_t tint = 0) {
        variables.SaverSettings = DefaultSettings();
        variables.SaverSettings.NumberOfObjects = objects;
        variables.SaverSettings.ObjectTint = tint;
    }
    Glyph& G(int i) { return const_cast<Glyph&>(field.Label1()[i]); }
    // Places object i and sets its heading, for tick tests.
    void Place(int i, float top, float left, int16_t dy, int16_t dx) {
        G(i).top = top;
        G(i).left = left;
        variables.DirectionY[i] = dy;
        variables.DirectionX[i] = dx;
    }
};

// A full set-up of n objects with the multi-coloured tint and no glyph re-draws.
void SetUpPlain(Field& f, int n) {
    for (int i = 0; i < n; ++i)
        f.random.Push({0.5f, 0.5f, 0.1f, 0.2f, 0.3f, 0.5f, R(i) + 0.25f});
    f.field.SetUp();
}

struct TintCase {
    int16_t tint;
    std::vector<float> draws;
    int32_t colour;
};

class SetUpTint : public ::testing::TestWithParam<TintCase> {};

TEST_P(SetUpTint, DrawsInOrderAndComposesTheColour) {
    const TintCase& c = GetParam();
    Field f(1, c.tint);
    f.variables.SaverSettings.ObjectSize = 30;
    f.random.Push({0.25f, 0.75f});
    for (float r : c.draws)
        f.random.Push({r});
    f.random.Push({R(0), 32.99f / 255.0f, 0.5f});  // two glyph draws below 33, then 127
    f.random.Push({0.3f});                         // heading floor(2.4) + 1 = 3
    f.field.SetUp();

    const size_t expectedDraws = 2 + c.draws.size() + 3 + 1;
    ASSERT_EQ(f.random.log.size(), 1 + expectedDraws);
    EXPECT_EQ(f.random.log.front(), "Randomize()");
    EXPECT_EQ(f.random.exhausted, 0);
    EXPECT_TRUE(f.random.script.empty());

    const Glyph& g = f.field.Label1()[0];
    // Placed for the caption "C" at the new size, not for the glyph it ends up showing.
    EXPECT_FLOAT_EQ(g.top, (kScreenH - (30 * 20 + 'C')) * 0.25f);
    EXPECT_FLOAT_EQ(g.left, (kScreenW - (30 * 12 + 'C')) * 0.75f);
    EXPECT_EQ(g.foreColour, c.colour);
    EXPECT_EQ(g.caption, 127);
    EXPECT_EQ(g.width, 30 * 12 + 127);  // sized to its final character
    EXPECT_EQ(g.height, 30 * 20 + 127);
    EXPECT_EQ(g.fontSize, 30);
    EXPECT_TRUE(g.visible);
    EXPECT_EQ(g.tag, "3");
    EXPECT_EQ(f.variables.DirectionY[0], -1);
    EXPECT_EQ(f.variables.DirectionX[0], +1);
}

const int32_t kTemplateColour = PackColour(128, 255, 255);

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfTint, SetUpTint,
    ::testing::Values(
        // Multi-coloured: ties go to the even neighbour, 256 counts as 255.
        TintCase{0, {255.5f / 256, 1.5f / 256, 2.5f / 256}, PackColour(255, 2, 2)},
        TintCase{0, {0.5f / 256, kAlmostOne, 0.5f}, PackColour(0, 255, 128)},
        TintCase{1, {0.5f, 1.0f / 1300, kAlmostOne}, PackColour(65, 0, 130)},
        TintCase{2, {0.0f, 0.5f, kAlmostOne}, PackColour(126, 191, 255)},
        TintCase{3, {0.5f}, PackColour(0, 0, 65)},           // blue
        TintCase{5, {0.5f}, PackColour(0, 65, 65)},          // cyan
        TintCase{8, {kAlmostOne}, PackColour(130, 130, 0)},  // gold
        TintCase{9, {0.5f}, PackColour(65, 65, 65)},         // gray
        TintCase{10, {0.0f}, PackColour(0, 0, 126)},         // light blue
        TintCase{14, {0.5f}, PackColour(191, 0, 191)},       // light violet
        TintCase{16, {kAlmostOne}, PackColour(255, 255, 255)},
        TintCase{17, {}, kTemplateColour},  // out of range: no draw, the template's colour
        TintCase{-1, {}, kTemplateColour}));

TEST(GlyphFieldSetUp, GlyphCodesStayIn33To254WhateverTheDraw) {
    Field f(1);
    f.random.Push({0, 0, 0, 0, 0, kAlmostOne, 0});
    f.field.SetUp();
    EXPECT_EQ(f.field.Label1()[0].caption, 254);
    EXPECT_EQ(f.field.Label1()[0].tag, "1");
    EXPECT_EQ(f.variables.DirectionY[0], -1);
    EXPECT_EQ(f.variables.DirectionX[0], -1);
}

TEST(GlyphFieldSetUp, TagsMatchTheHeadingsForEveryNumber) {
    // Written out, not read from the table, so two swapped rows show: clockwise from up-left,
    // as (DirectionY, DirectionX) with +1 down and right.
    struct Expected {
        int16_t y;
        int16_t x;
    };
    constexpr Expected kClockwise[8] = {{-1, -1}, {-1, 0}, {-1, +1}, {0, +1},
                                        {+1, +1}, {+1, 0}, {+1, -1}, {0, -1}};
    Field f(8);
    for (int n = 1; n <= 8; ++n) {
        f.random.Push({0.5f, 0.5f, 0, 0, 0, 0.5f, static_cast<float>(n - 1) / 8.0f + 0.01f});
    }
    f.field.SetUp();
    for (int i = 0; i < 8; ++i) {
        const Glyph& g = f.field.Label1()[i];
        ASSERT_EQ(g.tag, std::to_string(i + 1));
        EXPECT_EQ(f.variables.DirectionY[i], kClockwise[i].y) << "heading " << i + 1;
        EXPECT_EQ(f.variables.DirectionX[i], kClockwise[i].x) << "heading " << i + 1;
    }
    EXPECT_EQ(f.random.exhausted, 0);
}

TEST(GlyphFieldSetUp, NewElementsCopyTheTemplateAndNoReseedBetweenObjects) {
    Field f(3, 17);
    SetUpPlain(f, 3);
    ASSERT_EQ(f.field.Label1().size(), 3u);
    EXPECT_EQ(std::count(f.random.log.begin(), f.random.log.end(), "Randomize()"), 1);
    for (const Glyph& g : f.field.Label1()) {
        EXPECT_TRUE(g.visible);
        EXPECT_EQ(g.foreColour, kTemplateColour);
        EXPECT_EQ(g.fontSize, 30);
    }
}

TEST(GlyphFieldSetUp, ObjectCountLimits) {
    struct Case {
        int16_t objects;
        size_t elements;
        int warnings;
    };
    for (const Case c : {Case{1, 1, 0}, Case{201, 201, 0}, Case{202, 201, 1}, Case{32767, 201, 1},
                         Case{0, 1, 0}, Case{-5, 1, 0}, Case{-32768, 1, 0}}) {
        Field f(c.objects);
        f.field.SetUp();
        EXPECT_EQ(f.field.Label1().size(), c.elements) << c.objects;
        EXPECT_EQ(static_cast<int>(f.warnings.size()), c.warnings) << c.objects;
        EXPECT_EQ(f.random.log.front(), "Randomize()") << c.objects;
        const int used = std::clamp<int>(c.objects, 0, 201);
        for (int i = 0; i < 201; ++i) {
            const bool set = f.variables.DirectionY[i] != 0 || f.variables.DirectionX[i] != 0;
            EXPECT_EQ(set, i < used) << c.objects << " object " << i;
        }
        if (used == 0) {
            // Nothing touched: the template keeps its design state.
            EXPECT_EQ(f.random.log.size(), 1u);
            const Glyph& g = f.field.Label1()[0];
            const Glyph t = GlyphField::Template();
            EXPECT_EQ(g.caption, 'C');
            EXPECT_EQ(g.fontSize, 18);
            EXPECT_TRUE(g.visible);
            EXPECT_EQ(g.top, t.top);
            EXPECT_EQ(g.width, t.width);
        }
    }
}

TEST(GlyphFieldSetUp, UnusableObjectSizesAreClampedWithAWarning) {
    for (int16_t size : {int16_t{0}, int16_t{-7}, int16_t{32767}}) {
        Field f(1);
        f.variables.SaverSettings.ObjectSize = size;
        f.field.SetUp();
        const int16_t points = f.field.Label1()[0].fontSize;
        EXPECT_GE(points, kMinObjectPoints);
        EXPECT_LE(points, kMaxObjectPoints);
        EXPECT_EQ(f.warnings.size(), 1u) << size;
    }
}

TEST(GlyphFieldSetUp, AnObjectLargerThanTheScreenGetsANegativePlace) {
    Field f(1);
    f.screen.width = 100;
    f.screen.height = 100;
    f.random.Push({0.5f, 0.25f, 0, 0, 0, 0.5f, 0});
    f.field.SetUp();
    const Glyph& g = f.field.Label1()[0];
    EXPECT_FLOAT_EQ(g.top, (100.0f - (30 * 20 + 'C')) * 0.5f);
    EXPECT_FLOAT_EQ(g.left, (100.0f - (30 * 12 + 'C')) * 0.25f);
    EXPECT_LT(g.top, 0);
    EXPECT_LT(g.left, 0);
}

// --- the tick ---

class Tick : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpPlain(f, 1);
        f.random.log.clear();
        f.screen.widthReads = f.screen.heightReads = 0;
    }
    const Glyph& g() { return f.field.Label1()[0]; }
    int16_t dy() { return f.variables.DirectionY[0]; }
    int16_t dx() { return f.variables.DirectionX[0]; }
    Field f{1};
};

TEST_F(Tick, ReseedsFromTheClockThenDrawsBothStepsAndMoves) {
    f.Place(0, 5000, 5000, +1, -1);
    f.clock.now = 4321.5f;
    f.random.Push({0.5f, 0.05f});  // JumpSpeed 20: 11 steps down, 2 steps left
    f.field.Tick();
    EXPECT_EQ(f.random.log, (std::vector<std::string>{"Randomize(4321.500000)", "Rnd", "Rnd"}));
    EXPECT_FLOAT_EQ(g().top, 5000 + 11 * 15);
    EXPECT_FLOAT_EQ(g().left, 5000 - 2 * 15);
    EXPECT_EQ(dy(), +1);
    EXPECT_EQ(dx(), -1);
    // The screen is read at the bottom and right tests.
    EXPECT_EQ(f.screen.heightReads, 1);
    EXPECT_EQ(f.screen.widthReads, 1);
}

TEST_F(Tick, StepLengthsFollowJumpSpeed) {
    struct Case {
        int16_t jump;
        float r1, r2;
        float down, right;
    };
    for (const Case c : {Case{1, kAlmostOne, 0.0f, 15, 15}, Case{0, 0.9f, 0.2f, 15, 15},
                         Case{40, kAlmostOne, 0.0f, 600, 15}, Case{40, 0.0f, kAlmostOne, 15, 600},
                         Case{40, 0.5f, 0.25f, 315, 165}, Case{-3, 0.5f, 0.0f, -15, 15},
                         Case{32767, kAlmostOne, 0.0f, 2184 * 15, 15}}) {
        f.variables.SaverSettings.JumpSpeed = c.jump;
        f.Place(0, 8000, 8000, +1, +1);
        // A step past the bottom re-rolls: keep heading right.
        f.random.Push({c.r1, c.r2, 0.9f, 0.9f});
        f.field.Tick();
        f.random.script.clear();
        EXPECT_FLOAT_EQ(g().top - 8000, c.down) << c.jump;
        EXPECT_FLOAT_EQ(g().left - 8000, c.right) << c.jump;
    }
}

// Each edge fires at equality after the move, with its own axis drawn first.
TEST_F(Tick, EachEdgeFiresAtEquality) {
    const float bottom = kScreenH - g().height;
    const float right = kScreenW - g().width;
    struct Case {
        const char* edge;
        float top, left;
        int16_t dy, dx;
        int16_t newDy, newDx;
    };
    // Draws: r1 = 0 and r2 = 0 (one step each), then 0.75 for the own axis, 0.9 for the other.
    for (const Case c :
         {Case{"top", 15, 8000, -1, 0, 1, 1}, Case{"bottom", bottom - 15, 8000, +1, 0, 0, 1},
          Case{"left", 8000, 15, 0, -1, 1, 1}, Case{"right", 8000, right - 15, 0, +1, 1, 0}}) {
        f.Place(0, c.top, c.left, c.dy, c.dx);
        f.random.Push({0.0f, 0.0f, 0.75f, 0.9f});
        f.field.Tick();
        EXPECT_EQ(f.random.script.size(), 0u) << c.edge;
        EXPECT_EQ(dy(), c.newDy) << c.edge;
        EXPECT_EQ(dx(), c.newDx) << c.edge;
        f.random.script.clear();
    }
    // One twip inside: nothing fires.
    f.Place(0, 16, 16, -1, -1);
    f.random.Push({0.0f, 0.0f, 0.75f});
    f.field.Tick();
    EXPECT_EQ(f.random.script.size(), 1u);
}

TEST_F(Tick, TheTopLeftCornerLetsTheLeftReRollsDirectionYStand) {
    f.Place(0, 10, 10, -1, -1);
    // steps; top: DirectionY 0, DirectionX -1; left: DirectionX +1, DirectionY -1.
    f.random.Push({0.0f, 0.0f, 0.1f, 0.1f, 0.9f, 0.1f});
    f.field.Tick();
    EXPECT_TRUE(f.random.script.empty());
    EXPECT_EQ(dy(), -1);  // may head up again: re-rolled at the next tick
    EXPECT_EQ(dx(), +1);
    f.random.Push({0.0f, 0.0f, 0.9f, 0.5f, 0.9f, 0.9f});
    f.field.Tick();
    EXPECT_TRUE(f.random.script.empty()) << "both edges fire again";
}

TEST_F(Tick, AnObjectTallerThanTheScreenKeepsTheBottomReRoll) {
    f.screen.height = 300;  // shorter than the glyph
    f.Place(0, -100, 8000, 0, 0);
    f.random.Push({0.0f, 0.0f, 0.9f, 0.9f, 0.1f, 0.1f});
    f.field.Tick();
    EXPECT_TRUE(f.random.script.empty());
    EXPECT_EQ(dy(), -1);  // floor(0.2) - 1: the bottom's, not the top's +1
    EXPECT_EQ(dx(), -1);
}

TEST_F(Tick, ATopReRollSteersTheSameTicksHorizontalHop) {
    f.Place(0, 30, 8000, -1, +1);  // up and right
    // r1 = 0.1 (3 steps up), r2 = 0.2 (5 steps); top re-roll: DirectionY 1, DirectionX -1.
    f.random.Push({0.1f, 0.2f, 0.6f, 0.1f});
    f.field.Tick();
    EXPECT_FLOAT_EQ(g().top, 30 - 3 * 15);
    EXPECT_FLOAT_EQ(g().left, 8000 - 5 * 15);
    EXPECT_EQ(dy(), 1);
    EXPECT_EQ(dx(), -1);
}

TEST_F(Tick, TheScreenSizeIsReadAfreshAtEveryTest) {
    f.Place(0, 8000, 8000, 0, 0);
    f.random.Push({0, 0});
    f.field.Tick();
    // The screen shrinks (a host window resized): the next tick measures against the new size.
    f.screen.width = 8000;
    f.random.Push({0, 0, 0.9f, 0.1f});
    f.field.Tick();
    EXPECT_TRUE(f.random.script.empty());
    EXPECT_EQ(dx(), 0);
    EXPECT_EQ(dy(), -1);
}

TEST(GlyphFieldTick, EveryObjectIsReseededFromTheClockInTurn) {
    Field f(3);
    SetUpPlain(f, 3);
    f.random.log.clear();
    f.clock.now = 7.25f;
    f.field.Tick();
    // The time of day is read once for the tick; each object is reseeded with it.
    EXPECT_EQ(f.clock.reads, 1);
    int reseeds = 0;
    for (size_t k = 0; k < f.random.log.size(); ++k) {
        if (f.random.log[k] == "Randomize(7.250000)") {
            ++reseeds;
            EXPECT_EQ(f.random.log[k + 1], "Rnd");
        }
    }
    EXPECT_EQ(reseeds, 3);
}

// A real generator from a fixed start (the reseed from the system timer is left out, so two runs
// draw alike). With a clock of its own, every reseed from a number takes the time of day from
// that clock instead, as an object reading the clock for its own reseed would.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(DayClock* ownClock = nullptr) : ownClock_(ownClock) {}
    float Rnd() override { return generator_.Rnd(); }
    void Randomize() override {}
    void Randomize(float number) override {
        generator_.Randomize(ownClock_ != nullptr ? ownClock_->SecondsSinceMidnight() : number);
    }

private:
    DayClock* ownClock_;
    SystemRandom generator_{42};
};

// The clock steps more slowly than ticks come: the glyphs move and turn as they would if every
// object read the clock for its own reseed.
TEST(GlyphFieldTick, OneReadOfTheClockMovesTheGlyphsAsAReadPerObject) {
    constexpr int16_t kObjects = 200;
    constexpr int kTicks = 2000;
    constexpr float kClockStep = 0.004f;  // the coarse clock's step; a tick comes every 1 ms
    struct Run {
        explicit Run(DayClock* perObject) : random(perObject) {
            variables.SaverSettings = DefaultSettings();
            variables.SaverSettings.NumberOfObjects = kObjects;
            variables.SaverSettings.JumpSpeed = 40;
            screen.width = 6000;  // small, so the edges re-roll often
            screen.height = 4000;
        }
        Variables variables;
        FakeScreen screen;
        FakeMeasure measure;
        ScriptedClock clock;
        SeededRandom random;
        GlyphField field{variables, screen, measure, random, clock, [](const std::string&) {}};
    };
    Run once(nullptr);
    ScriptedClock perObjectClock;
    Run perObject(&perObjectClock);
    // A step later, to show that the time of day the reseeds take does change the moves.
    Run later(nullptr);
    for (Run* run : {&once, &perObject, &later})
        run->field.SetUp();
    int atAnEdge = 0;
    for (int t = 0; t < kTicks; ++t) {
        once.clock.now = perObjectClock.now = 30000.0f + static_cast<float>(t / 4) * kClockStep;
        later.clock.now = once.clock.now + kClockStep;
        for (Run* run : {&once, &perObject, &later})
            run->field.Tick();
        for (int i = 0; i < kObjects; ++i)
            atAnEdge += once.field.Label1()[i].top <= 0 || once.field.Label1()[i].left <= 0;
    }
    EXPECT_EQ(once.clock.reads, kTicks);
    EXPECT_EQ(perObjectClock.reads, kTicks * kObjects);
    EXPECT_GT(atAnEdge, kTicks);  // the edges' draws are compared as well
    int differ = 0;
    for (int i = 0; i < kObjects; ++i)
        differ += once.field.Label1()[i].top != later.field.Label1()[i].top;
    EXPECT_GT(differ, kObjects / 2);
    for (int i = 0; i < kObjects; ++i) {
        EXPECT_EQ(once.field.Label1()[i].top, perObject.field.Label1()[i].top) << i;
        EXPECT_EQ(once.field.Label1()[i].left, perObject.field.Label1()[i].left) << i;
        EXPECT_EQ(once.variables.DirectionY[i], perObject.variables.DirectionY[i]) << i;
        EXPECT_EQ(once.variables.DirectionX[i], perObject.variables.DirectionX[i]) << i;
    }
}

TEST(GlyphFieldTick, NoObjectsMeansNoDraws) {
    for (int16_t n : {int16_t{0}, int16_t{-1}, int16_t{-32768}}) {
        Field f(n);
        f.field.SetUp();
        f.field.Tick();
        EXPECT_EQ(f.random.log.size(), 1u);
        EXPECT_EQ(f.clock.reads, 0);
    }
}

// Random settings from the whole 16-bit range, on a real generator: nothing breaks, and every
// heading stays in the table, or is (0, 0) only at an edge.
TEST(GlyphFieldTick, HundredThousandTicksWithAnySettings) {
    std::mt19937 settingsDraw(12345);
    std::uniform_int_distribution<int> any16(-32768, 32767);
    constexpr int kRuns = 100;
    constexpr int kTicksPerRun = 1000;
    for (int run = 0; run < kRuns; ++run) {
        Variables variables;
        SettingsRecord& s = variables.SaverSettings;
        s = DefaultSettings();
        s.JumpSpeed = static_cast<int16_t>(any16(settingsDraw));
        s.ObjectSize = static_cast<int16_t>(any16(settingsDraw));
        s.ObjectTint = static_cast<int16_t>(any16(settingsDraw));
        // Half the runs with a count anywhere, half with a dialog-sized one.
        s.NumberOfObjects = static_cast<int16_t>(run % 2 ? any16(settingsDraw) : 1 + run % 200);
        FakeScreen screen;
        screen.width = static_cast<float>(1 + settingsDraw() % 40000);
        screen.height = static_cast<float>(1 + settingsDraw() % 40000);
        FakeMeasure measure;
        SystemRandom random(run);
        ScriptedClock clock;
        // Out-of-range settings are warned about; these runs look at the tables only.
        GlyphField field(variables, screen, measure, random, clock, [](const std::string&) {});
        field.SetUp();
        for (int t = 0; t < kTicksPerRun; ++t) {
            clock.now = static_cast<float>(t) * 0.01f;
            field.Tick();
        }
        for (int i = 0; i < field.ObjectCount(); ++i) {
            const int16_t dy = variables.DirectionY[i];
            const int16_t dx = variables.DirectionX[i];
            ASSERT_TRUE(dy >= -1 && dy <= 1 && dx >= -1 && dx <= 1) << run << " " << i;
            if (dy == 0 && dx == 0) {
                const Glyph& g = field.Label1()[i];
                const bool atEdge = g.top <= 0 || screen.height - g.height <= g.top ||
                                    g.left <= 0 || screen.width - g.width <= g.left;
                EXPECT_TRUE(atEdge) << run << " " << i;
            }
            ASSERT_TRUE(std::isfinite(field.Label1()[i].top));
            ASSERT_TRUE(std::isfinite(field.Label1()[i].left));
        }
    }
}

TEST(PictographTable, EveryCodeHasADistinctPictographAndNoOtherCodeHasOne) {
    std::vector<char32_t> seen;
    for (int code = 0; code < 256; ++code) {
        const char32_t cp = Pictograph(code);
        if (code < kFirstPictographCode || code > kLastPictographCode) {
            EXPECT_EQ(cp, 0u) << code;
            continue;
        }
        EXPECT_TRUE((cp >= 0x2600 && cp <= 0x27BF)) << code;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), cp), 0) << code;
        seen.push_back(cp);
    }
    EXPECT_EQ(seen.size(), 222u);
}

}  // namespace
