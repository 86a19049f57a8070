// The real program started while the X server has no active monitor (its only output switched
// off): it says so, holds the keyboard so a key still ends it, and covers the screen once the
// output returns.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <memory>

#include "XHarness.h"

using namespace std::chrono_literals;
using e2e::Rgb;

namespace {

constexpr Rgb kBack{0, 0, 200};
// Both parts of the test search the program's standard error for this text as a substring, so a
// change of the program's wording makes both waits run out.
constexpr char kWaiting[] = "no screen output is active; waiting for one to cover";

// Whether the saver holds the keyboard: another client's grab is refused.
bool KeyboardHeldByAnother(const e2e::Xvfb& server) {
    // A grab that succeeds is a real one and would keep keys from the saver, so it is given back
    // at once. The XSync makes the server carry out the release before the caller taps a key. Only
    // AlreadyGrabbed counts as held; any other refusal gives false.
    const int status = XGrabKeyboard(server.Dpy(), server.Root(), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    if (status == GrabSuccess) XUngrabKeyboard(server.Dpy(), CurrentTime);
    XSync(server.Dpy(), False);
    return status == AlreadyGrabbed;
}

}  // namespace

TEST(NoOutputE2E, WaitsWithTheKeyboardHeldAndCoversTheScreenWhenTheOutputReturns) {
    std::string why;
    std::unique_ptr<e2e::Xvfb> server = e2e::Xvfb::DummyXorg(why);
    if (!server) GTEST_SKIP() << why;
    ASSERT_TRUE(server->Ok()) << why;
    ASSERT_TRUE(server->Xrandr("--output DUMMY0 --off"));
    e2e::ConfigHome config;
    config.Write({{"RGBColorR", "0"},
                  {"RGBColorG", "0"},
                  {"RGBColorB", "200"},
                  {"NumberOfObjects", "20"},
                  {"DesktopBackground", "0"}});

    {
        // The block ends the trace with the first saver, so a failure further down is not reported
        // under this heading.
        SCOPED_TRACE("a key while no output is active");
        e2e::Program saver(*server, config, {"/s"});
        ASSERT_TRUE(
            e2e::WaitUntil([&] { return saver.Stderr().find(kWaiting) != std::string::npos; }, 10s))
            << saver.Stderr();
        // The message alone does not show that the grab is in place, and a key tapped before it
        // could miss the saver. Hence the second wait before the tap.
        ASSERT_TRUE(e2e::WaitUntil([&] { return KeyboardHeldByAnother(*server); }, 5s))
            << "the waiting saver does not hold the keyboard";
        server->TapKey(XK_a);
        const auto status = saver.WaitExit(5s);
        ASSERT_TRUE(status.has_value()) << "a key did not end the waiting saver";
        EXPECT_EQ(*status, 0) << saver.Stderr();
    }

    SCOPED_TRACE("the output returns");
    e2e::Program saver(*server, config, {"/s"});
    ASSERT_TRUE(
        e2e::WaitUntil([&] { return saver.Stderr().find(kWaiting) != std::string::npos; }, 10s))
        << saver.Stderr();
    ASSERT_TRUE(server->Xrandr("--output DUMMY0 --mode 1024x768 --pos 0x0"));
    // The size is read again after the switch, before Width and Height are compared with the new
    // mode.
    server->ReadSize();
    ASSERT_EQ(server->Width(), 1024);
    ASSERT_EQ(server->Height(), 768);
    // A covering window may still be unpainted, so the back colour is counted too. 0x0000C8 is the
    // configured blue of 200, matched exactly. Glyphs and the name take some pixels, so more than
    // half is asked for: over 393216 of 1024 x 768.
    const auto covered = [&] {
        if (!server->CoveredByAWindow()) return false;
        const e2e::Image screen = server->GrabScreen();
        int back = 0;
        for (uint32_t p : screen.pixels)
            back += p == 0x0000C8;
        return back > screen.width * screen.height / 2;
    };
    const bool shown = e2e::WaitUntil(covered, 10s, 100ms);
    // Saved before the assertion, so a failed run leaves its picture as well.
    server->GrabScreen().SavePpm(e2e::ArtifactDir() / "no-output-returned.ppm");
    ASSERT_TRUE(shown) << saver.Stderr();
    // The keyboard must be held once the screen is covered too, not just during the wait for an
    // output.
    EXPECT_TRUE(KeyboardHeldByAnother(*server));
    server->TapKey(XK_a);
    const auto status = saver.WaitExit(5s);
    ASSERT_TRUE(status.has_value()) << "a key did not end the saver";
    EXPECT_EQ(*status, 0) << saver.Stderr();
}
