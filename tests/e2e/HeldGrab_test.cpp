// The real program started while another client holds the keyboard or the pointer for longer
// than a moment: it says once that it waits, takes the grab when the other lets go, and input
// then ends it.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "XHarness.h"

using namespace std::chrono_literals;

namespace {

constexpr char kWaiting[] = "another program holds the keyboard or pointer; waiting for it";

int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

struct HeldCase {
    const char* name;
    // Takes the grab on the given connection; the result of XGrabKeyboard or XGrabPointer.
    std::function<int(Display*)> grab;
    std::function<void(Display*)> ungrab;
    // Input that ends the saver.
    std::function<void(const e2e::Xvfb&)> end;
};

const HeldCase kCases[] = {
    {"keyboard",
     [](Display* d) {
         return XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync,
                              CurrentTime);
     },
     [](Display* d) { XUngrabKeyboard(d, CurrentTime); },
     [](const e2e::Xvfb& s) { s.TapKey(XK_a); }},
    {"pointer",
     [](Display* d) {
         return XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask | ButtonReleaseMask,
                             GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
     },
     [](Display* d) { XUngrabPointer(d, CurrentTime); },
     [](const e2e::Xvfb& s) {
         s.PressButton(1);
         s.ReleaseButton(1);
     }},
};

}  // namespace

TEST(HeldGrabE2E, AGrabHeldElsewhereIsWaitedForThenTakenAndInputEndsTheSaver) {
    for (const HeldCase& c : kCases) {
        SCOPED_TRACE(c.name);
        e2e::Xvfb server(800, 600);
        ASSERT_TRUE(server.Ok()) << "Xvfb did not start";
        e2e::ConfigHome config;
        config.Write({{"NumberOfObjects", "5"}, {"DesktopBackground", "0"}});

        // Another program, on a connection of its own, holds the grab for 5 s.
        Display* other = XOpenDisplay(server.Name().c_str());
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(c.grab(other), GrabSuccess);
        XSync(other, False);
        e2e::Program saver(server, config, {"/s"});
        EXPECT_TRUE(
            e2e::WaitUntil([&] { return saver.Stderr().find(kWaiting) != std::string::npos; }, 5s))
            << saver.Stderr();
        std::this_thread::sleep_for(5s);
        ASSERT_TRUE(saver.Running()) << saver.Stderr();
        c.ungrab(other);
        XCloseDisplay(other);

        // The saver takes it: the test's own attempt is then refused.
        const bool taken = e2e::WaitUntil(
            [&] {
                const int status = c.grab(server.Dpy());
                if (status == GrabSuccess) c.ungrab(server.Dpy());
                XSync(server.Dpy(), False);
                return status == AlreadyGrabbed;
            },
            5s, 50ms);
        ASSERT_TRUE(taken) << "the saver never took the grab back";
        c.end(server);
        const auto status = saver.WaitExit(5s);
        ASSERT_TRUE(status.has_value()) << "input did not end the saver";
        EXPECT_EQ(*status, 0);
        EXPECT_EQ(CountOf(saver.Stderr(), kWaiting), 1) << saver.Stderr();
    }
}
