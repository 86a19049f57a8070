// The real program under its own X server: preview, the saver window, the pointer, real input.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <thread>

#include "XHarness.h"

using namespace std::chrono_literals;
using e2e::Rgb;

namespace {

// GoogleTest builds a new fixture for each test, so every test has its own server and settings and
// no pointer position, held key or stored value carries over.
class SaverE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Ok()) << "Xvfb did not start"; }

    // Starts "/s" and waits until a window covering the whole screen is mapped and painted.
    std::unique_ptr<e2e::Program> StartSaver(const std::map<std::string, std::string>& values,
                                             Rgb expectCorner) {
        // The corner pixel is compared with no tolerance. The callers therefore ask for no
        // objects, as a glyph drawn over (0, 0) would keep the wait from ending.
        return e2e::StartSaverShowing(server, config, values, [&] {
            return server.CoveredByAWindow() &&
                   e2e::Near(server.Grab(0, 0, 1, 1).At(0, 0), expectCorner, 0);
        });
    }

    e2e::Xvfb server{1024, 768};
    e2e::ConfigHome config;
};

}  // namespace

TEST_F(SaverE2E, PreviewEndsAtOnceWithNoWindow) {
    // Taken before the program starts, so the comparison at the end shows that no window was left
    // behind, whatever was mapped already.
    const size_t before = server.MappedTopLevels().size();
    const auto start = std::chrono::steady_clock::now();
    e2e::Program program(server, config, {"/p"});
    const auto status = program.WaitExit(1s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(server.MappedTopLevels().size(), before);
    EXPECT_FALSE(server.CursorHidden());
}

TEST_F(SaverE2E, CoversTheScreenInTheBackColourWithTheMakersNameAndNoPointer) {
    auto saver = StartSaver(
        {{"RGBColorR", "300"}, {"RGBColorG", "0"}, {"RGBColorB", "0"}, {"NumberOfObjects", "0"}},
        Rgb{255, 0, 0});
    const e2e::Image screen = server.GrabScreen();
    screen.SavePpm(e2e::ArtifactDir() / "saver-back-colour.ppm");
    for (auto [x, y] : {std::pair{0, 0}, {1023, 0}, {0, 767}, {512, 384}, {1023, 700}}) {
        EXPECT_EQ(screen.At(x, y), (Rgb{255, 0, 0})) << x << "," << y;
    }
    // Dark-green text in the bottom-right corner, and nowhere else.
    int green = 0, greenElsewhere = 0;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const Rgb p = screen.At(x, y);
            if (!e2e::DarkGreen(p)) continue;
            if (x >= screen.width - 113 && y >= screen.height - 17) {
                ++green;
            } else {
                ++greenElsewhere;
            }
        }
    }
    EXPECT_GT(green, 20);
    EXPECT_EQ(greenElsewhere, 0);

    server.MovePointer(500, 400);
    EXPECT_TRUE(e2e::WaitUntil([&] { return server.CursorHidden(); }, 2s));
    saver->Signal(SIGKILL);
}

TEST_F(SaverE2E, SixRealMotionsEndItFiveDoNot) {
    // The pointer is placed before the saver starts, so this movement is not among the ones it
    // counts.
    server.MovePointer(10, 10);
    // With no colour in the settings the saver shows its default back colour, (128, 0, 0).
    auto saver = StartSaver({{"NumberOfObjects", "0"}}, Rgb{128, 0, 0});
    ASSERT_NO_FATAL_FAILURE(e2e::ExpectTheSixthMotionEndsIt(server, *saver, 300ms));
    EXPECT_FALSE(server.CursorHidden());
}

TEST_F(SaverE2E, ALetterEndsItShiftDoesNot) {
    auto saver = StartSaver({{"NumberOfObjects", "0"}}, Rgb{128, 0, 0});
    server.TapKey(XK_Shift_L);
    server.TapKey(XK_Left);
    server.TapKey(XK_F5);
    // That nothing happens cannot be waited for as an event, so the saver gets a fixed time in
    // which a wrong exit would show.
    std::this_thread::sleep_for(400ms);
    EXPECT_TRUE(saver->Running()) << "a key without a character ended the saver";
    server.TapKey(XK_a);
    const auto status = saver->WaitExit(2s);
    ASSERT_TRUE(status.has_value()) << "a letter did not end the saver";
    EXPECT_EQ(*status, 0);
}

TEST_F(SaverE2E, AButtonReleaseEndsItThePressDoesNot) {
    auto saver = StartSaver({{"NumberOfObjects", "0"}}, Rgb{128, 0, 0});
    // Press and release are sent apart with a pause between them, so an exit can be put down to
    // one or the other.
    server.PressButton(3);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(saver->Running()) << "a button press ended the saver";
    server.ReleaseButton(3);
    const auto status = saver->WaitExit(2s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}

TEST_F(SaverE2E, WithoutADisplayItSaysSoAndEndsWithStatusOne) {
    e2e::Program saver(server, config, {"/s"}, {{"DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}});
    const auto status = saver.WaitExit(5s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 1);
    EXPECT_NE(saver.Stderr().find("no display"), std::string::npos) << saver.Stderr();
}

TEST_F(SaverE2E, KeysThatTypeNoCharacterLeaveItRunningDeleteIncluded) {
    auto saver = StartSaver({{"NumberOfObjects", "0"}}, Rgb{128, 0, 0});
    // Delete is the hard case: the usual X key translation gives it the character 0x7F, so a test
    // for any text at all would take it for typing. All the keys go to one saver, so a failure
    // does not tell which of them ended it.
    for (unsigned long key : {XK_Delete, XK_Insert, XK_Home, XK_End, XK_Page_Up, XK_Page_Down,
                              XK_Up, XK_F1, XK_F12, XK_Control_L, XK_Alt_L, XK_KP_Delete}) {
        server.TapKey(key);
    }
    std::this_thread::sleep_for(400ms);
    EXPECT_TRUE(saver->Running()) << "a key that types no character ended the saver";
}

TEST_F(SaverE2E, TypingKeysEndItControlCharactersIncluded) {
    struct Case {
        const char* name;
        unsigned long modifier;  // 0 for none
        unsigned long key;
    };
    // These keys give control characters, such as 0x1B for Escape, 0x0D for Enter and 0x03 for
    // Ctrl+C, so a test for printable text would miss them. The digit is the ordinary case beside
    // them.
    for (const Case& c : {Case{"Escape", 0, XK_Escape},
                          {"Enter", 0, XK_Return},
                          {"Tab", 0, XK_Tab},
                          {"Backspace", 0, XK_BackSpace},
                          {"Ctrl+C", XK_Control_L, XK_c},
                          {"digit", 0, XK_7}}) {
        SCOPED_TRACE(c.name);
        // Each case ends its saver, so each one starts a new one.
        auto saver = StartSaver({{"NumberOfObjects", "0"}}, Rgb{128, 0, 0});
        if (c.modifier != 0) server.PressKey(c.modifier);
        server.TapKey(c.key);
        // The modifier is released even though the saver may have gone by now: the server outlives
        // the loop's turn, and a Ctrl left down would alter the next case's key.
        if (c.modifier != 0) server.ReleaseKey(c.modifier);
        const auto status = saver->WaitExit(2s);
        ASSERT_TRUE(status.has_value()) << "the key did not end the saver";
        EXPECT_EQ(*status, 0);
    }
}
