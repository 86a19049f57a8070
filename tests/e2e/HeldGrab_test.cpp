// The real program started while another client holds the keyboard or the pointer for longer
// than a moment: it says once that it waits, takes the grab when the other lets go, and input
// then ends it.
#include <gtest/gtest.h>

// After GoogleTest, whose names Xlib's macros (None, Bool) would hide, and before the harness's
// header, which takes back the Status macro RECORD's calls need.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include "XHarness.h"

#include <functional>

using namespace std::chrono_literals;

namespace {

constexpr char kWaiting[] = "another program holds the keyboard or pointer; waiting for it";
// Tries the saver makes while the grab is held elsewhere: about a second's worth.
constexpr int kTriesWhileHeld = 20;

// Counts the requests of one kind that clients connecting from now on send, as the server
// sees them (RECORD): how often the saver has asked for a grab.
class RequestCount {
public:
    RequestCount(const std::string& display, unsigned char opcode) : opcode_(opcode) {
        control_ = XOpenDisplay(display.c_str());
        data_ = XOpenDisplay(display.c_str());
        if (control_ == nullptr || data_ == nullptr) return;
        XRecordRange* range = XRecordAllocRange();
        if (range == nullptr) return;
        range->core_requests.first = opcode;
        range->core_requests.last = opcode;
        XRecordClientSpec clients = XRecordFutureClients;
        context_ = XRecordCreateContext(control_, 0, &clients, 1, &range, 1);
        XFree(range);
        XSync(control_, False);
        if (context_ != 0 &&
            !XRecordEnableContextAsync(data_, context_, &Heard, reinterpret_cast<XPointer>(this)))
            context_ = 0;
    }
    ~RequestCount() {
        if (context_ != 0) {
            XRecordDisableContext(control_, context_);
            XRecordFreeContext(control_, context_);
            XSync(control_, False);
        }
        if (data_ != nullptr) XCloseDisplay(data_);
        if (control_ != nullptr) XCloseDisplay(control_);
    }
    RequestCount(const RequestCount&) = delete;
    RequestCount& operator=(const RequestCount&) = delete;

    bool Ok() const { return context_ != 0; }
    int Seen() {
        XRecordProcessReplies(data_);
        return seen_;
    }

private:
    static void Heard(XPointer self, XRecordInterceptData* data) {
        auto* count = reinterpret_cast<RequestCount*>(self);
        if (data->category == XRecordFromClient && data->data != nullptr &&
            data->data[0] == count->opcode_)
            ++count->seen_;
        XRecordFreeData(data);
    }

    unsigned char opcode_;
    Display* control_ = nullptr;
    Display* data_ = nullptr;
    XRecordContext context_ = 0;
    int seen_ = 0;
};

int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

struct HeldCase {
    const char* name;
    unsigned char request;  // the grab's request
    // Takes the grab on the given connection; the result of XGrabKeyboard or XGrabPointer.
    std::function<int(Display*)> grab;
    std::function<void(Display*)> ungrab;
    // Input that ends the saver.
    std::function<void(const e2e::Xvfb&)> end;
};

const HeldCase kCases[] = {
    {"keyboard", X_GrabKeyboard,
     [](Display* d) {
         return XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync,
                              CurrentTime);
     },
     [](Display* d) { XUngrabKeyboard(d, CurrentTime); },
     [](const e2e::Xvfb& s) { s.TapKey(XK_a); }},
    {"pointer", X_GrabPointer,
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

        // Another program, on a connection of its own, holds the grab while the saver tries
        // again and again.
        Display* other = XOpenDisplay(server.Name().c_str());
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(c.grab(other), GrabSuccess);
        XSync(other, False);
        RequestCount tries(server.Name(), c.request);
        ASSERT_TRUE(tries.Ok()) << "the server does not record requests (RECORD)";
        e2e::Program saver(server, config, {"/s"});
        EXPECT_TRUE(e2e::WaitUntil(
            [&] {
                return saver.Stderr().find(kWaiting) != std::string::npos &&
                       tries.Seen() >= kTriesWhileHeld;
            },
            30s))
            << tries.Seen() << " tries; " << saver.Stderr();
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
