// KDE's KWin (its virtual back end, two outputs): the saver takes the overlay layer there too,
// without a protocol error, and with the back colour where KWin gives no desktop picture to
// other programs. KWin offers no virtual input or screen copy to clients, so its pixels and
// input stay untested here.
#include <gtest/gtest.h>

#include <csignal>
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
