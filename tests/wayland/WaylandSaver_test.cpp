// The real program on headless sway with two outputs of different sizes: what it covers and
// shows, the input that ends it, outputs that come while it runs, the desktop picture, -root
// and --window.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <set>

#include "WaylandHarness.h"

using namespace std::chrono_literals;
using wl::Box;
using wl::Image;
using wl::Rgb;

namespace {

constexpr Rgb kBack{0, 0, 200};
const support::Settings kBackColour{{"RGBColorR", "0"}, {"RGBColorG", "0"}, {"RGBColorB", "200"}};
// The maker's name: 1695 x 255 twips at 15 twips per pixel, in the first output's corner.
constexpr Box kNameBox{1024 - 113, 768 - 17, 113, 17};

support::Settings With(support::Settings settings, const support::Settings& more) {
    settings.insert(more.begin(), more.end());
    return settings;
}

class WaylandSaver : public wl::SwayTest {
protected:
    // Starts the saver with no glyphs over the back colour and waits until both outputs show it.
    std::unique_ptr<support::ClientProgram> StartBare(const std::vector<std::string>& arguments = {
                                                          "/s"}) {
        return Start(With(kBackColour, {{"NumberOfObjects", "0"}}), arguments, [&] {
            const Image screen = wl::Grab(*sway);
            return !screen.Empty() && screen.At(kFirst.width - 1, 0) == kBack &&
                   screen.At(kSecond.x + kSecond.width - 1, kSecond.height - 1) == kBack;
        });
    }
};

}  // namespace

TEST_F(WaylandSaver, CoversBothOutputsEdgeToEdgeWithGlyphsAndTheNameOnTheFirst) {
    // Blue glyphs: never the name's dark green.
    auto saver = Start(With(kBackColour, {{"NumberOfObjects", "40"}, {"ObjectTint", "3"}}), {"/s"},
                       [&] { return wl::Grab(*sway).At(kSecond.x, 0) == kBack; });
    ASSERT_TRUE(saver->Running());
    EXPECT_NE(saver->Stderr().find("overlay layer"), std::string::npos) << saver->Stderr();

    // Glyphs move: each pixel of both outputs shows the back colour in some picture, unless it
    // lies in the name's box. A title bar or an uncovered edge never would.
    std::set<std::pair<int, int>> unseen;
    for (const Box& box : {kFirst, kSecond})
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                if (!kNameBox.Contains(x, y)) unseen.insert({x, y});
    int glyphPixels = 0, nameGreen = 0, greenElsewhere = 0;
    const bool allSeen = support::WaitUntil(
        [&] {
            const Image screen = wl::Grab(*sway);
            if (screen.Empty()) return false;
            for (auto it = unseen.begin(); it != unseen.end();) {
                it = screen.At(it->first, it->second) == kBack ? unseen.erase(it) : std::next(it);
            }
            for (const Box& box : {kFirst, kSecond}) {
                for (int y = box.y; y < box.y + box.height; ++y) {
                    for (int x = box.x; x < box.x + box.width; ++x) {
                        const Rgb p = screen.At(x, y);
                        if (wl::DarkGreen(p)) {
                            ++(kNameBox.Contains(x, y) ? nameGreen : greenElsewhere);
                        } else if (!(p == kBack)) {
                            ++glyphPixels;
                        }
                    }
                }
            }
            return unseen.empty();
        },
        15s, 100ms);
    EXPECT_TRUE(allSeen) << unseen.size() << " pixels never showed the back colour, the first at "
                         << unseen.begin()->first << "," << unseen.begin()->second;
    EXPECT_GT(glyphPixels, 1000);
    EXPECT_GT(nameGreen, 20);
    EXPECT_EQ(greenElsewhere, 0);
}

// sway names no primary output: the name goes to the one holding the covered area's corner.
TEST_F(WaylandSaver, TheNameIsOnTheOutputHoldingTheCoveredAreasCorner) {
    // The second output lowered so that its bottom edge is the first's.
    const Box second{kSecond.x, kFirst.height - kSecond.height, kSecond.width, kSecond.height};
    ASSERT_TRUE(sway->Message("output HEADLESS-2 position " + std::to_string(second.x) + " " +
                              std::to_string(second.y)));
    const Box secondNameBox{second.x + second.width - kNameBox.width,
                            second.y + second.height - kNameBox.height, kNameBox.width,
                            kNameBox.height};
    const auto green = [](const Image& screen, const Box& box) {
        int n = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                n += wl::DarkGreen(screen.At(x, y)) ? 1 : 0;
        return n;
    };
    Image screen;
    auto saver = Start(With(kBackColour, {{"NumberOfObjects", "0"}}), {"/s"}, [&] {
        screen = wl::Grab(*sway);
        return screen.width == second.x + second.width && green(screen, secondNameBox) > 20;
    });
    ASSERT_TRUE(saver->Running());
    EXPECT_EQ(green(screen, kNameBox), 0);
}

// Input that does not end the saver, then input that does; status 0.
struct ExitCase {
    const char* name;
    std::function<bool(const wl::Compositor&)> harmless;
    std::function<bool(const wl::Compositor&)> ending;
};

// Named in test output by its name, not its bytes.
void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class WaylandExit : public WaylandSaver, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(WaylandExit, EndsWithStatusZeroOnlyOnTheEndingInput) {
    auto saver = StartBare();
    ASSERT_TRUE(saver->Running());
    ASSERT_TRUE(GetParam().harmless(*sway));
    EXPECT_FALSE(support::WaitUntil([&] { return !saver->Running(); }, 500ms))
        << "ended too early:\n"
        << saver->Stderr();
    ASSERT_TRUE(GetParam().ending(*sway));
    const auto status = saver->WaitExit(5s);
    ASSERT_TRUE(status.has_value()) << "did not end:\n" << saver->Stderr();
    EXPECT_EQ(*status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Input, WaylandExit,
    ::testing::Values(
        ExitCase{"ATypedCharacterButNotAModifierAloneNorAnArrow",
                 [](const wl::Compositor& c) {
                     return wl::Type(c, {"-k", "Shift_L"}) && wl::Type(c, {"-k", "Control_L"}) &&
                            wl::Type(c, {"-k", "Left"}) && wl::Type(c, {"-k", "F5"});
                 },
                 [](const wl::Compositor& c) { return wl::Type(c, {"a"}); }},
        ExitCase{"AButtonReleaseButNotThePress",
                 [](const wl::Compositor& c) {
                     return wl::Cursor(c, "move 10 10") && wl::Cursor(c, "press button1");
                 },
                 [](const wl::Compositor& c) { return wl::Cursor(c, "release button1"); }},
        ExitCase{"TheSixthMotionButNotTheFifth",
                 [](const wl::Compositor& c) {
                     for (int i = 0; i < 5; ++i)
                         if (!wl::Cursor(c, "move 7 5")) return false;
                     return true;
                 },
                 [](const wl::Compositor& c) { return wl::Cursor(c, "move 7 5"); }},
        // Places are compared in the compositor's fixed-point units, not whole pixels.
        ExitCase{"TheSixthQuarterPixel",
                 [](const wl::Compositor& c) { return wl::Nudge(c, 0.25, 0, 5); },
                 [](const wl::Compositor& c) { return wl::Nudge(c, 0.25, 0, 1); }},
        // An output moved under the pointer reports the pointer's place on its surface anew,
        // though the pointer stayed where it was in the layout.
        ExitCase{"TheSixthMotionButNoOutputMovedUnderIt",
                 [](const wl::Compositor& c) {
                     for (int i = 0; i < 6; ++i) {
                         if (!c.Message("output HEADLESS-1 position 100 50") ||
                             !c.Message("output HEADLESS-1 position 0 0"))
                             return false;
                         if (i < 5 && !wl::Cursor(c, "move 7 5")) return false;
                     }
                     return true;
                 },
                 [](const wl::Compositor& c) { return wl::Cursor(c, "move 7 5"); }},
        // Each crossing reaches the other output's surface as an entry, not a
        // motion: a new place all the same.
        ExitCase{
            "TheSixthPlaceAcrossTheOutputs",
            [](const wl::Compositor& c) {
                for (const char* at : {"150 150", "1100 100", "200 200", "1200 200", "300 300"})
                    if (!wl::Cursor(c, std::string("set ") + at)) return false;
                return true;
            },
            [](const wl::Compositor& c) { return wl::Cursor(c, "set 1300 300"); }}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(WaylandSaver, HoldsTheCompositorsShortcutsBackAndTakesTheirKeysAsItsOwn) {
    // sway runs the binding's command as its own user, who may write in its runtime folder.
    const std::filesystem::path ran =
        std::filesystem::path(sway->ClientEnvironment().at("XDG_RUNTIME_DIR")) / "binding-ran";
    ASSERT_TRUE(sway->Message("bindsym Mod4+Return exec touch " + ran.string()));
    const std::vector<std::string> superReturn{"-M", "logo", "-k", "Return", "-m", "logo"};
    ASSERT_TRUE(wl::Type(*sway, superReturn));
    ASSERT_TRUE(support::WaitUntil([&] { return std::filesystem::exists(ran); }, 5s))
        << "the binding does not run without the saver";
    std::filesystem::remove(ran);

    auto saver = StartBare();
    ASSERT_TRUE(saver->Running());
    // Return types a character, with the logo key held or not.
    ASSERT_TRUE(wl::Type(*sway, superReturn));
    const auto status = saver->WaitExit(5s);
    ASSERT_TRUE(status.has_value()) << "the key did not reach the saver:\n" << saver->Stderr();
    EXPECT_EQ(*status, 0);
    EXPECT_FALSE(support::WaitUntil([&] { return std::filesystem::exists(ran); }, 500ms))
        << "the binding ran under the saver";
}

TEST_F(WaylandSaver, AnOutputAddedWhileItRunsIsCovered) {
    auto saver = StartBare();
    ASSERT_TRUE(saver->Running());
    const Box third{kSecond.x + kSecond.width, 0, 800, 600};
    ASSERT_FALSE(sway->AddOutput(third.width, third.height, third.x, third.y).empty());
    EXPECT_TRUE(
        support::WaitUntil([&] { return Filled(wl::Grab(*sway), third, kBack); }, 10s, 100ms))
        << saver->Stderr();
    EXPECT_TRUE(saver->Running());
}

// sway draws the cursor into the outputs' pixels, as grim reads them.
TEST_F(WaylandSaver, ThePointerStaysHiddenOverEveryOutputAlsoOneAddedWhileItRuns) {
    // Around the pointer's hot spot, where its picture would be.
    const auto around = [](int x, int y) { return Box{x - 4, y - 4, 40, 40}; };
    ASSERT_TRUE(wl::Cursor(*sway, "set 300 300"));
    auto saver = StartBare();
    ASSERT_TRUE(saver->Running());
    EXPECT_TRUE(support::WaitUntil([&] { return Filled(wl::Grab(*sway), around(300, 300), kBack); },
                                   5s, 50ms));
    // sway gives an added output its own cursor, even where the pointer is, and places it to
    // the right of the others; the tallest, it holds the covered area's corner, and the name.
    ASSERT_TRUE(sway->Message("create_output"));
    const Box added{kSecond.x + kSecond.width, 0, 1920, 1080};
    const Box addedNameBox{added.x + added.width - kNameBox.width,
                           added.y + added.height - kNameBox.height, kNameBox.width,
                           kNameBox.height};
    EXPECT_TRUE(support::WaitUntil(
        [&] {
            const Image screen = wl::Grab(*sway);
            return Filled(screen, added, kBack,
                          [&](int x, int y) { return addedNameBox.Contains(x, y); }) &&
                   Filled(screen, around(300, 300), kBack);
        },
        5s, 50ms))
        << saver->Stderr();
    ASSERT_TRUE(wl::Cursor(*sway, "set 2000 300"));
    EXPECT_TRUE(support::WaitUntil(
        [&] { return Filled(wl::Grab(*sway), around(2000, 300), kBack); }, 5s, 50ms));
    EXPECT_TRUE(saver->Running());
}

// One output's copy is the picture as it stands; two are composed into one.
class WaylandDesktopPicture : public WaylandSaver, public ::testing::WithParamInterface<bool> {
protected:
    bool SecondOutput() const override { return GetParam(); }
};

TEST_P(WaylandDesktopPicture, IsWhatGrimSawBeforeItStarted) {
    std::vector<Box> outputs{kFirst};
    if (GetParam()) outputs.push_back(kSecond);
    // A desktop of many colours: a pattern window on the first output, sway's background on
    // the second, if there is one.
    auto window = wl::OpenTestWindow(*sway, config, "pattern");
    Image desktop;
    ASSERT_TRUE(support::WaitUntil(
        [&] {
            desktop = wl::Grab(*sway);
            return desktop.width == outputs.back().x + outputs.back().width &&
                   !(desktop.At(500, 300) == desktop.At(501, 300)) &&
                   !(desktop.At(500, 300) == desktop.At(500, 301));
        },
        10s, 100ms))
        << window->Stderr();
    // With no glyphs asked for only the template glyph shows, near the top-left corner.
    const Box templateBox{0, 0, 80, 60};
    const auto differs = [&](const Image& screen, const Box& box) {
        int n = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                n += screen.At(x, y) == desktop.At(x, y) ? 0 : 1;
        return n;
    };
    Image screen;
    auto saver = Start(With(kBackColour, {{"NumberOfObjects", "0"}, {"DesktopBackground", "1"}}),
                       {"/s"}, [&] {
                           screen = wl::Grab(*sway);
                           return !screen.Empty() && differs(screen, kNameBox) > 20;
                       });
    ASSERT_TRUE(saver->Running());
    ASSERT_EQ(screen.width, desktop.width);
    ASSERT_EQ(screen.height, desktop.height);
    int mismatches = 0;
    for (const Box& box : outputs)
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                if (!kNameBox.Contains(x, y) && !templateBox.Contains(x, y) &&
                    !(screen.At(x, y) == desktop.At(x, y)))
                    ++mismatches;
    EXPECT_EQ(mismatches, 0) << saver->Stderr();
    EXPECT_EQ(saver->Stderr().find("cannot copy"), std::string::npos) << saver->Stderr();
}

INSTANTIATE_TEST_SUITE_P(Outputs, WaylandDesktopPicture, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "BothOutputs" : "OneOutput");
                         });

// sway stacks a new background surface under those already there: no wallpaper of its own here.
class WaylandRoot : public WaylandSaver {
protected:
    bool Wallpaper() const override { return false; }
};

TEST_F(WaylandRoot, DrawsOnTheBackgroundUnderWindowsTakesNoInputAndEndsOnSigterm) {
    constexpr Rgb kGreen{0, 255, 0};
    auto window = wl::OpenTestWindow(*sway, config, "#00ff00");
    ASSERT_TRUE(support::WaitUntil(
        [&] { return wl::Grab(*sway).At(kFirst.width / 2, kFirst.height / 2) == kGreen; }, 10s,
        100ms))
        << window->Stderr();
    auto saver = Start(With(kBackColour, {{"NumberOfObjects", "0"}}), {"-root"},
                       [&] { return Filled(wl::Grab(*sway), kSecond, kBack); });
    ASSERT_TRUE(saver->Running());
    EXPECT_NE(saver->Stderr().find("background layer"), std::string::npos) << saver->Stderr();
    // The window stays above it.
    EXPECT_EQ(wl::Grab(*sway).At(kFirst.width / 2, kFirst.height / 2), kGreen);
    ASSERT_TRUE(wl::Type(*sway, {"a"}));
    ASSERT_TRUE(wl::Cursor(*sway, "move 1100 100"));
    ASSERT_TRUE(wl::Cursor(*sway, "press button1"));
    ASSERT_TRUE(wl::Cursor(*sway, "release button1"));
    EXPECT_FALSE(support::WaitUntil([&] { return !saver->Running(); }, 500ms)) << saver->Stderr();
    // Once the window goes the background shows there too.
    window.reset();
    EXPECT_TRUE(support::WaitUntil(
        [&] {
            return Filled(wl::Grab(*sway), kFirst, kBack, [](int x, int y) {
                return kNameBox.Contains(x, y) || (x < 80 && y < 60);
            });
        },
        10s, 100ms));
    saver->Signal(SIGTERM);
    const auto status = saver->WaitExit(5s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}

TEST_F(WaylandSaver, WindowIsAnOrdinaryToplevelThatInputDoesNotEndButClosingDoes) {
    auto saver = Start(With(kBackColour, {{"NumberOfObjects", "0"}}), {"--window"}, [&] {
        std::string tree;
        return sway->Message("-t get_tree", &tree) &&
               tree.find("\"app_id\": \"glimtuck\"") != std::string::npos &&
               wl::Grab(*sway).At(kFirst.width / 2, kFirst.height / 2) == kBack;
    });
    ASSERT_TRUE(saver->Running());
    EXPECT_NE(saver->Stderr().find("ordinary xdg_toplevel"), std::string::npos);
    ASSERT_TRUE(wl::Type(*sway, {"a"}));
    EXPECT_FALSE(support::WaitUntil([&] { return !saver->Running(); }, 500ms)) << saver->Stderr();
    ASSERT_TRUE(sway->Message("[app_id=glimtuck] kill"));
    const auto status = saver->WaitExit(5s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}
