// The harness's questions about other clients' windows, which may go at any moment, and the
// CPU time of its child processes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "SaverProcess.h"
#include "XHarness.h"

TEST(XHarness, AWindowThatIsGoneIsLeftOutNotFatal) {
    e2e::Xvfb server(320, 240);
    ASSERT_TRUE(server.Ok()) << "Xvfb did not start";
    Display* other = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(other, nullptr);

    const Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 5, 5, 40, 30, 0, 0, 0);
    XMapWindow(other, gone);
    XSync(other, False);
    ASSERT_EQ(server.GeometryOf(gone).width, 40);
    XDestroyWindow(other, gone);
    XSync(other, False);
    const e2e::Xvfb::Geometry g = server.GeometryOf(gone);
    EXPECT_EQ(g.width, 0);
    EXPECT_EQ(g.height, 0);
    EXPECT_FALSE(server.CoveredByAWindow());

    // Windows that come and go while the list is read.
    std::atomic<bool> stop = false;
    std::thread churn([&] {
        Window windows[20];
        while (!stop) {
            for (Window& w : windows) {
                w = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 320, 240, 0, 0, 0);
                XMapWindow(other, w);
            }
            XSync(other, False);
            for (Window w : windows)
                XDestroyWindow(other, w);
            XSync(other, False);
        }
    });
    for (int i = 0; i < 300; ++i) {
        for (Window w : server.MappedTopLevels())
            server.GeometryOf(w);
    }
    stop = true;
    churn.join();
    EXPECT_TRUE(server.MappedTopLevels().empty());
    XCloseDisplay(other);
}

// A child's CPU time at its end is its whole life's, with the parts of it that ended earlier
// (here a subshell, as a thread that has ended would be): /proc's live counts no longer hold it.
TEST(ChildProcess, ItsCpuTimeAtItsEndCountsPartsThatEndedBeforeIt) {
    const std::filesystem::path folder = support::MakeTempDir("glimtuck-child");
    ASSERT_FALSE(folder.empty());
    {
        support::ChildProcess child(
            folder, {"sh", "-c", "(i=0; while [ $i -lt 200000 ]; do i=$((i+1)); done)"}, {});
        EXPECT_FALSE(child.CpuSecondsAtExit().has_value());
        ASSERT_EQ(child.WaitExit(std::chrono::seconds(60)), 0);
        ASSERT_TRUE(child.CpuSecondsAtExit().has_value());
        EXPECT_GE(*child.CpuSecondsAtExit(), 0.05);
    }
    std::filesystem::remove_all(folder);
}
