// KDE's KWin (its virtual back end, two outputs): the saver takes the overlay layer there too,
// without a protocol error, and with the back colour where KWin gives no desktop picture to
// other programs; on an output of a fractional scale its buffers hold the output's device pixels,
// shown at the surface's logical size. KWin offers no virtual input or screen copy to clients, so
// its pixels and input stay untested here.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <csignal>
#include <cstdio>
#include <string>

#include "WaylandHarness.h"

using namespace std::chrono_literals;

TEST(KWinOverlay, CoversTheOutputsOnTheOverlayLayerOverTheBackColour) {
    support::HeadlessCompositor kwin(support::HeadlessCompositor::Kind::KWin, 1024, 768, false, 2);
    if (!kwin.Started())
        GTEST_SKIP() << "KWin's virtual back end cannot run here: " << kwin.WhyNot();
    support::ConfigHome config;
    config.Write({{"DesktopBackground", "1"}});
    // The protocol's messages on standard error: what KWin answers is seen there.
    support::ClientProgram saver(kwin, config.Path(), {support::ProgramPath(), "/s"},
                                 {{"WAYLAND_DEBUG", "client"}});
    const auto said = [&](const char* text) {
        return saver.Stderr().find(text) != std::string::npos;
    };
    // A frame of ours on the screen: KWin calls back (the frame's wl_callback is done) once it
    // has shown a committed buffer.
    const auto frameShown = [&] {
        const std::string log = saver.Stderr();
        const std::string asked = ".frame(new id wl_callback@";
        for (size_t at = log.find(asked); at != std::string::npos; at = log.find(asked, at + 1)) {
            const size_t id = at + asked.size();
            const std::string callback = "wl_callback@" + log.substr(id, log.find(')', id) - id);
            if (log.find(" " + callback + ".done(", id) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(support::WaitUntil([&] { return !saver.Running() || frameShown(); }, 10s, 50ms));
    ASSERT_TRUE(saver.Running()) << kwin.Log();
    EXPECT_TRUE(said("overlay layer"));
    EXPECT_TRUE(said("the back colour shows instead"));
    // A protocol error is an error event, after which the compositor closes the connection.
    EXPECT_FALSE(said("wl_display@1.error("));
    // KWin gives the overlay the keyboard as it maps it: the saver does not take it for a
    // locker's and give way.
    EXPECT_FALSE(support::WaitUntil([&] { return !saver.Running() || said("giving way"); }, 1500ms))
        << saver.Stderr();
    saver.Signal(SIGTERM);
    const auto status = saver.WaitExit(5s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}

TEST(KWinOverlay, AFractionalScaleGivesBuffersOfTheOutputsDevicePixels) {
    support::HeadlessCompositor kwin(support::HeadlessCompositor::Kind::KWin, 1024, 768, false, 1,
                                     1.5);
    if (!kwin.Started())
        GTEST_SKIP() << "KWin's virtual back end cannot run here: " << kwin.WhyNot();
    support::ConfigHome config;
    config.Write({});
    support::ClientProgram saver(kwin, config.Path(), {support::ProgramPath(), "/s"},
                                 {{"WAYLAND_DEBUG", "client"}});
    // The output's mode, in device pixels, as KWin tells it.
    const auto mode = [&](int* width, int* height) {
        const std::string log = saver.Stderr();
        const size_t at = log.find(".mode(");
        return at != std::string::npos &&
               std::sscanf(log.c_str() + at, ".mode(%*u, %d, %d", width, height) == 2;
    };
    int width = 0;
    int height = 0;
    const auto said = [&](const std::string& text) {
        return saver.Stderr().find(text) != std::string::npos;
    };
    // 1.5 in 120ths; a buffer of the mode's size, shown at the surface's logical size.
    const auto scaled = [&] {
        return mode(&width, &height) && said("preferred_scale(180)") &&
               said(", 0, " + std::to_string(width) + ", " + std::to_string(height) + ", ") &&
               said("set_destination(" + std::to_string(qRound(width / 1.5)) + ", " +
                    std::to_string(qRound(height / 1.5)) + ")");
    };
    EXPECT_TRUE(support::WaitUntil([&] { return !saver.Running() || scaled(); }, 10s, 50ms))
        << width << "x" << height << "\n"
        << saver.Stderr().substr(0, 20000);
    ASSERT_TRUE(saver.Running()) << kwin.Log();
    EXPECT_FALSE(said("wl_display@1.error("));
    saver.Signal(SIGTERM);
    ASSERT_TRUE(saver.WaitExit(5s).has_value());
}
