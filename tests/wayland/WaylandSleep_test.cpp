// The real program on headless sway where nothing shows its surface: no ticks while the
// compositor shows none of its frames, and the field goes on when one shows again, as the
// program's tick report tells. sway's headless outputs keep their power whatever they are told
// (their "dpms" stays on), so the case here is the try-out window on a workspace out of sight,
// whose frames sway holds back the same way.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include "WaylandHarness.h"

using namespace std::chrono_literals;

namespace {

// The line of the log that starts so, without its end of line; empty when there is none.
std::string LineOf(const std::string& log, const std::string& start) {
    const size_t at = log.find(start);
    return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
}

class WaylandSleep : public wl::SwayTest {
protected:
    bool SecondOutput() const override { return false; }
};

TEST_F(WaylandSleep, NoTicksWhileNoFrameShowsAndTheFieldGoesOnWhenOneDoes) {
    config.Write({{"NumberOfObjects", "20"}});
    // Long enough for the window to go out of sight, be seen unshown, and come back.
    support::ClientProgram saver(*sway, config.Path(), {support::ProgramPath(), "--window"},
                                 {{"GLIMTUCK_BENCH_SECONDS", "60"}});
    ASSERT_TRUE(support::WaitUntil(
        [&] { return saver.Stderr().find("glimtuck-bench start") != std::string::npos; }, 10s))
        << saver.Stderr();
    // On the screen first: a window that maps after the switch would map on the new workspace.
    constexpr wl::Rgb kDefaultBack{128, 0, 0};
    constexpr int kWindowPixels = 640 * 480 / 2;
    ASSERT_TRUE(support::WaitUntil(
        [&] { return wl::Grab(*sway).CountNear(kDefaultBack, 8) > kWindowPixels; }, 10s, 100ms))
        << saver.Stderr();
    ASSERT_TRUE(sway->Message("workspace 2"));
    ASSERT_TRUE(support::WaitUntil(
        [&] { return saver.Stderr().find("glimtuck-bench asleep") != std::string::npos; }, 15s))
        << saver.Stderr();
    ASSERT_TRUE(sway->Message("workspace 1"));
    ASSERT_TRUE(support::WaitUntil(
        [&] { return saver.Stderr().find("glimtuck-bench awake") != std::string::npos; }, 15s))
        << saver.Stderr();
    const std::string log = saver.Stderr();
    const long long atSleep = wl::ReportFigure(LineOf(log, "glimtuck-bench asleep"), "ticks");
    const long long atWake = wl::ReportFigure(LineOf(log, "glimtuck-bench awake"), "ticks");
    EXPECT_GT(atSleep, 0) << log;
    // The report looks when the loop is about to wait, so the wake's count may hold the first
    // ticks after it (a tick every 51 ms at these settings); awake, the time asleep would have
    // made scores.
    constexpr long long kTicksOfOneLook = 3;
    EXPECT_GE(atWake, atSleep);
    EXPECT_LE(atWake - atSleep, kTicksOfOneLook) << "ticks while no frame showed";

    // The field goes on: the glyphs move on the screen again.
    const wl::Image woken = wl::Grab(*sway);
    ASSERT_FALSE(woken.Empty());
    EXPECT_TRUE(support::WaitUntil(
        [&] {
            const wl::Image now = wl::Grab(*sway);
            return !now.Empty() && now.pixels != woken.pixels;
        },
        10s, 100ms))
        << "the glyphs stood still after the window came back";
    saver.Signal(SIGTERM);
    EXPECT_TRUE(saver.WaitExit(10s).has_value());
}

}  // namespace
