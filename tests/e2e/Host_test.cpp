// The real program started by a screensaver host: the test plays the host, with a window of its
// own that it names in XSCREENSAVER_WINDOW, and reads back the real pixels of the whole screen.
// GoogleTest before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "XHarness.h"

using namespace std::chrono_literals;
using e2e::Rgb;

namespace {

constexpr Rgb kRoot{20, 40, 60};
constexpr Rgb kHostBackground{0, 0, 0};
constexpr Rgb kBack{0, 0, 200};
// The maker's name: 1695 x 255 twips at 15 twips to the pixel.
constexpr int kNameWidth = 113;
constexpr int kNameHeight = 17;

const std::map<std::string, std::string> kQuiet = {
    {"RGBColorR", "0"},  {"RGBColorG", "0"},       {"RGBColorB", "200"},
    {"ObjectSize", "8"}, {"NumberOfObjects", "1"}, {"DesktopBackground", "0"}};

unsigned long PixelOf(Rgb c) {
    return (unsigned long)(c.r << 16 | c.g << 8 | c.b);
}

std::string Hex(Window w) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", w);
    return text;
}

std::string AtomName(Display* display, Atom atom) {
    char* name = XGetAtomName(display, atom);
    std::string text = name ? name : "?";
    if (name) XFree(name);
    return text;
}

// Pixels of the maker's dark green inside the bottom-right corner of the area.
int NameInCorner(const e2e::Image& area) {
    int green = 0;
    for (int y = area.height - kNameHeight; y < area.height; ++y) {
        for (int x = area.width - kNameWidth; x < area.width; ++x) {
            if (y >= 0 && x >= 0 && e2e::DarkGreen(area.At(x, y))) ++green;
        }
    }
    return green;
}

class HostE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Ok()) << "Xvfb did not start";
        server.SetRootColour(kRoot);
        server.MovePointer(5, 5);
    }

    void TearDown() override {
        if (host != 0) XDestroyWindow(server.Dpy(), host);
        XSync(server.Dpy(), False);
    }

    // The host's window: a plain top-level of the test's, mapped at an offset.
    void CreateHost(int x, int y, int w, int h) {
        hostX = x;
        hostY = y;
        host = XCreateSimpleWindow(server.Dpy(), server.Root(), x, y, unsigned(w), unsigned(h), 0,
                                   0, PixelOf(kHostBackground));
        XMapWindow(server.Dpy(), host);
        XSync(server.Dpy(), False);
        ASSERT_TRUE(e2e::WaitUntil(
            [&] { return e2e::Near(server.Grab(x + 1, y + 1, 1, 1).At(0, 0), kHostBackground, 0); },
            2s));
        before = server.MappedTopLevels();
    }

    e2e::Image GrabHost() const {
        const auto g = server.GeometryOf(host);
        return server.Grab(g.x, g.y, g.width, g.height);
    }

    std::unique_ptr<e2e::Program> Start(const std::map<std::string, std::string>& values) {
        config.Write(values);
        return std::make_unique<e2e::Program>(
            server, config, std::vector<std::string>{"/s"},
            std::map<std::string, std::string>{{"XSCREENSAVER_WINDOW", Hex(host)}});
    }

    // Our drawing is up: the back colour fills the host's window and the maker's name sits in
    // its bottom-right corner.
    bool DrawnInHost(Rgb back = kBack) const {
        const e2e::Image area = GrabHost();
        return area.CountNear(back, 2) > area.width * area.height / 2 && NameInCorner(area) > 10;
    }

    // Every pixel outside the host's window is the root's colour.
    void ExpectNothingOutsideHost() const {
        const auto g = server.GeometryOf(host);
        const e2e::Image screen = server.GrabScreen();
        int outside = 0;
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                const bool inside = x >= g.x && x < g.x + g.width && y >= g.y && y < g.y + g.height;
                if (!inside && !(screen.At(x, y) == kRoot)) ++outside;
            }
        }
        if (outside != 0) screen.SavePpm(e2e::ArtifactDir() / "host-outside.ppm");
        EXPECT_EQ(outside, 0) << "pixels changed outside the host's window";
    }

    void ExpectEndsWithStatusZeroWithin(e2e::Program& saver, int signal,
                                        std::chrono::milliseconds limit) {
        const auto start = std::chrono::steady_clock::now();
        saver.Signal(signal);
        const auto status = saver.WaitExit(2s);
        ASSERT_TRUE(status.has_value()) << "signal " << signal << " did not end the saver";
        EXPECT_EQ(*status, 0) << saver.Stderr();
        EXPECT_LT(std::chrono::steady_clock::now() - start, limit);
    }

    e2e::Xvfb server{1280, 800};
    e2e::ConfigHome config;
    Window host = 0;
    int hostX = 0, hostY = 0;
    std::vector<Window> before;
};

}  // namespace

TEST_F(HostE2E, DrawsOnlyInsideTheHostsWindowAndLeavesPointerKeyboardAndStackingToTheHost) {
    CreateHost(200, 150, 640, 400);
    // Many large, fast glyphs, so one drawn past the host's edges would show.
    auto saver = Start({{"RGBColorR", "0"},
                        {"RGBColorG", "0"},
                        {"RGBColorB", "200"},
                        {"NumberOfObjects", "200"},
                        {"ObjectSize", "40"},
                        {"JumpSpeed", "40"},
                        {"OverallSpeed", "1000"}});
    ASSERT_TRUE(e2e::WaitUntil([&] { return DrawnInHost(); }, 5s)) << saver->Stderr();
    GrabHost().SavePpm(e2e::ArtifactDir() / "host-window.ppm");

    EXPECT_EQ(server.MappedTopLevels(), before) << "the saver mapped a top-level window";
    for (int i = 0; i < 5; ++i) {
        ExpectNothingOutsideHost();
        std::this_thread::sleep_for(100ms);
    }

    // No grabs of ours: the host (here the test) can take both.
    EXPECT_EQ(XGrabPointer(server.Dpy(), server.Root(), False, ButtonPressMask, GrabModeAsync,
                           GrabModeAsync, None, None, CurrentTime),
              GrabSuccess);
    EXPECT_EQ(XGrabKeyboard(server.Dpy(), server.Root(), False, GrabModeAsync, GrabModeAsync,
                            CurrentTime),
              GrabSuccess);
    XUngrabPointer(server.Dpy(), CurrentTime);
    XUngrabKeyboard(server.Dpy(), CurrentTime);
    XSync(server.Dpy(), False);

    // Input over the host's window is the host's business: it neither ends the saver nor hides
    // the pointer.
    for (int i = 0; i < 8; ++i) {
        server.MovePointer(300 + 30 * i, 250 + 10 * i);
        std::this_thread::sleep_for(20ms);
    }
    server.PressButton(1);
    server.ReleaseButton(1);
    server.TapKey(XK_a);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(saver->Running()) << "input ended a hosted saver";
    EXPECT_FALSE(server.CursorHidden());

    ExpectEndsWithStatusZeroWithin(*saver, SIGTERM, 500ms);
}

TEST_F(HostE2E, FollowsResizesAlsoOnesMadeWhileStoppedAndEndsOnSigint) {
    CreateHost(100, 80, 640, 400);
    auto saver = Start(kQuiet);
    ASSERT_TRUE(e2e::WaitUntil([&] { return DrawnInHost(); }, 5s)) << saver->Stderr();

    XResizeWindow(server.Dpy(), host, 420, 260);
    XSync(server.Dpy(), False);
    EXPECT_TRUE(e2e::WaitUntil([&] { return DrawnInHost(); }, 3s)) << "shrink not followed";

    // Paused by the host: a resize meanwhile is followed once it goes on.
    saver->Signal(SIGSTOP);
    XResizeWindow(server.Dpy(), host, 900, 560);
    XSync(server.Dpy(), False);
    std::this_thread::sleep_for(300ms);
    saver->Signal(SIGCONT);
    EXPECT_TRUE(e2e::WaitUntil([&] { return DrawnInHost(); }, 3s)) << "growth not followed";
    GrabHost().SavePpm(e2e::ArtifactDir() / "host-resized.ppm");
    ExpectNothingOutsideHost();

    ExpectEndsWithStatusZeroWithin(*saver, SIGINT, 500ms);
}

// A host's window is the host's to manage: nothing in the saver asks a window manager for any
// state (stay on top, full screen, activation) on it or on a window inside it. The test stands
// in for the window manager, so every such request sent to the root comes to it.
TEST_F(HostE2E, AsksTheWindowManagerForNothingOnTheHostsWindowOrInsideIt) {
    CreateHost(100, 80, 640, 400);
    Display* manager = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(manager, nullptr);
    const std::unique_ptr<Display, int (*)(Display*)> closeManager(manager, XCloseDisplay);
    XSelectInput(manager, DefaultRootWindow(manager),
                 SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(manager, False);

    std::vector<std::string> requests;
    auto drain = [&] {
        XSync(manager, False);
        while (XPending(manager) > 0) {
            XEvent event;
            XNextEvent(manager, &event);
            if (event.type != ClientMessage) continue;
            std::string request =
                AtomName(manager, event.xclient.message_type) + " for " + Hex(event.xclient.window);
            // A state request names its states in the second and third longs.
            for (int i : {1, 2}) {
                const auto atom = Atom(event.xclient.data.l[i]);
                if (event.xclient.format == 32 && atom != 0)
                    request += " " + AtomName(manager, atom);
            }
            requests.push_back(request);
        }
    };

    auto saver = Start(kQuiet);
    ASSERT_TRUE(e2e::WaitUntil([&] { return DrawnInHost(); }, 5s)) << saver->Stderr();
    XResizeWindow(server.Dpy(), host, 420, 260);
    XSync(server.Dpy(), False);
    EXPECT_TRUE(e2e::WaitUntil([&] { return DrawnInHost(); }, 3s)) << "resize not followed";
    saver->Signal(SIGTERM);
    EXPECT_TRUE(saver->WaitExit(2s).has_value());
    drain();

    std::string said;
    for (const std::string& request : requests)
        said += "\n  " + request;
    EXPECT_TRUE(requests.empty()) << "host " << Hex(host) << ", requests to the root:" << said;
}

TEST_F(HostE2E, AHostWindowOfTheLargestSizeIsDrawnAtMostScreenSized) {
    // X's largest window; the screen shows its top-left 1280 x 800.
    constexpr int kLargest = 32767;
    CreateHost(0, 0, kLargest, kLargest);
    auto saver = Start(kQuiet);
    // The surface ends at the screen's edge: the back colour over it, the name in its corner.
    const auto drawn = [&] {
        const e2e::Image screen = server.GrabScreen();
        return screen.CountNear(kBack, 2) > screen.width * screen.height / 2 &&
               NameInCorner(screen) > 10;
    };
    ASSERT_TRUE(e2e::WaitUntil(drawn, 20s, 100ms)) << saver->Stderr();
    server.GrabScreen().SavePpm(e2e::ArtifactDir() / "host-largest.ppm");
    // A sanity bound: a surface of the window's size would need gigabytes.
    std::ifstream status("/proc/" + std::to_string(saver->Pid()) + "/status");
    long peakKb = -1;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) peakKb = std::stol(line.substr(6));
    }
    ASSERT_GT(peakKb, 0);
    EXPECT_LT(peakKb, 150L * 1024) << "peak resident size in kB";
    RecordProperty("peak_resident_kb", std::to_string(peakKb));
    saver->Signal(SIGTERM);
    const auto ended = saver->WaitExit(5s);
    ASSERT_TRUE(ended.has_value()) << "SIGTERM did not end the saver";
    EXPECT_EQ(*ended, 0) << saver->Stderr();
}

TEST_F(HostE2E, TheHostsScreenshotIsTheBackdropAndTheSaverEndsWithTheHostsWindow) {
    // As a host does: a picture of the whole screen in a pixmap, named on the saver's window.
    // Four quadrants, so a picture drawn at the wrong scale or place shows.
    const Rgb quadrants[4] = {{0, 180, 0}, {200, 200, 0}, {200, 0, 200}, {0, 200, 200}};
    Display* dpy = server.Dpy();
    const int w = server.Width(), h = server.Height();
    const Pixmap pixmap =
        XCreatePixmap(dpy, server.Root(), unsigned(w), unsigned(h), unsigned(DefaultDepth(dpy, 0)));
    GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
    for (int q = 0; q < 4; ++q) {
        XSetForeground(dpy, gc, PixelOf(quadrants[q]));
        XFillRectangle(dpy, pixmap, gc, (q % 2) * w / 2, (q / 2) * h / 2, unsigned(w / 2),
                       unsigned(h / 2));
    }
    XFreeGC(dpy, gc);

    // A full-screen saver window, as XScreenSaver makes, then a small preview at an offset.
    for (auto [x, y, width, height] : {std::tuple{0, 0, w, h}, {300, 200, 640, 400}}) {
        SCOPED_TRACE(width);
        CreateHost(x, y, width, height);
        const Atom screenshot = XInternAtom(dpy, "_SCREENSAVER_SCREENSHOT", False);
        XChangeProperty(dpy, host, screenshot, XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pixmap), 1);
        XSync(dpy, False);
        std::map<std::string, std::string> values = kQuiet;
        values["DesktopBackground"] = "1";
        auto saver = Start(values);

        // The centre of each quadrant, scaled to the host's window, and the maker's name over
        // it (the window shows the picture first, during the start-up).
        const auto quadrantsShown = [&] {
            const e2e::Image area = GrabHost();
            if (NameInCorner(area) <= 10) return false;
            for (int q = 0; q < 4; ++q) {
                const int cx = (q % 2) * width / 2 + width / 4,
                          cy = (q / 2) * height / 2 + height / 4;
                int matching = 0;
                for (auto [dx, dy] :
                     {std::pair{0, 0}, {-20, -10}, {20, 10}, {-20, 10}, {20, -10}}) {
                    matching += e2e::Near(area.At(cx + dx, cy + dy), quadrants[q], 2);
                }
                if (matching < 4) return false;
            }
            return true;
        };
        ASSERT_TRUE(e2e::WaitUntil(quadrantsShown, 5s)) << saver->Stderr();
        GrabHost().SavePpm(e2e::ArtifactDir() /
                           ("host-screenshot-" + std::to_string(width) + ".ppm"));

        // The host takes its window away: the saver ends, with nothing left to report.
        XDestroyWindow(dpy, host);
        host = 0;
        XSync(dpy, False);
        const auto status = saver->WaitExit(2s);
        ASSERT_TRUE(status.has_value()) << "the saver outlived the host's window";
        EXPECT_EQ(*status, 0);
        EXPECT_TRUE(server.MappedTopLevels().empty());
    }
    XFreePixmap(dpy, pixmap);
}

TEST_F(HostE2E, AnIdThatNamesNoWindowEndsWithStatusOneAndOneLineAndNoWindow) {
    CreateHost(100, 100, 320, 200);
    const Window dead = XCreateSimpleWindow(server.Dpy(), server.Root(), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(server.Dpy(), dead);
    const Pixmap pixmap = XCreatePixmap(server.Dpy(), server.Root(), 8, 8, 24);
    XSync(server.Dpy(), False);

    for (const std::string& value : {std::string("wayland-1"), std::string(""), Hex(dead),
                                     std::to_string(dead), Hex(pixmap)}) {
        SCOPED_TRACE(value);
        config.Write(kQuiet);
        e2e::Program saver(server, config, {"/s"}, {{"XSCREENSAVER_WINDOW", value}});
        bool windowSeen = false;
        const bool ended = e2e::WaitUntil(
            [&] {
                windowSeen = windowSeen || server.MappedTopLevels() != before;
                return !saver.Running();
            },
            5s, 2ms);
        ASSERT_TRUE(ended);
        EXPECT_EQ(saver.WaitExit(0ms), 1);
        EXPECT_FALSE(windowSeen);
        const std::string err = saver.Stderr();
        EXPECT_NE(err.find("XSCREENSAVER_WINDOW"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(e2e::Near(server.Grab(101, 101, 1, 1).At(0, 0), kHostBackground, 0));
    }
    XFreePixmap(server.Dpy(), pixmap);
}

TEST_F(HostE2E, OnAScaledDisplayTheDrawingStillCoversTheHostsWindowExactly) {
    // The host measures in device pixels; Qt lays out in logical ones.
    CreateHost(120, 90, 501, 301);
    config.Write(kQuiet);
    e2e::Program saver(server, config, {"/s"},
                       {{"XSCREENSAVER_WINDOW", Hex(host)}, {"QT_SCALE_FACTOR", "2"}});
    const auto covered = [&] {
        const e2e::Image area = GrabHost();
        int green = 0;
        for (int y = area.height - 2 * kNameHeight; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x)
                green += e2e::DarkGreen(area.At(x, y));
        }
        return area.CountNear(kBack, 2) > area.width * area.height * 9 / 10 &&
               e2e::Near(area.At(area.width - 1, area.height - 1), kBack, 2) &&
               e2e::Near(area.At(0, 0), kBack, 2) && green > 10;
    };
    EXPECT_TRUE(e2e::WaitUntil(covered, 5s)) << saver.Stderr();
    GrabHost().SavePpm(e2e::ArtifactDir() / "host-scaled.ppm");
    ExpectNothingOutsideHost();
    ExpectEndsWithStatusZeroWithin(saver, SIGTERM, 500ms);
}

TEST_F(HostE2E, WithoutTheHostsPictureTheBackColourNeverACopyOfTheScreen) {
    // The host's window shows its own black over the test's root colour: a copy of the screen
    // would be that, not the back colour.
    CreateHost(0, 0, server.Width(), server.Height());
    std::map<std::string, std::string> values = kQuiet;
    values["DesktopBackground"] = "1";
    auto saver = Start(values);
    ASSERT_TRUE(e2e::WaitUntil([&] { return DrawnInHost(); }, 5s)) << saver->Stderr();
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(DrawnInHost()) << "the backdrop changed from the back colour";
}

TEST_F(HostE2E, TheHostsPrivacyPreferenceDecidesWhetherItsPictureShows) {
    Display* dpy = server.Dpy();
    const int w = server.Width(), h = server.Height();
    constexpr Rgb kDesktop{0, 180, 0};
    const Pixmap pixmap =
        XCreatePixmap(dpy, server.Root(), unsigned(w), unsigned(h), unsigned(DefaultDepth(dpy, 0)));
    GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
    XSetForeground(dpy, gc, PixelOf(kDesktop));
    XFillRectangle(dpy, pixmap, gc, 0, 0, unsigned(w), unsigned(h));
    XFreeGC(dpy, gc);
    const Atom resources = XInternAtom(dpy, "RESOURCE_MANAGER", False);

    struct Case {
        const char* name;
        const char* resource;      // on the root window, or none
        const char* settingsFile;  // ~/.xscreensaver, or none
        bool desktop;
    };
    for (const Case& c : {Case{"nothing said", nullptr, nullptr, true},
                          {"file False", nullptr, "grabDesktopImages:\tFalse\n", false},
                          {"file True", nullptr, "grabDesktopImages:\tTrue\n", true},
                          {"resource False", "*grabDesktopImages:\tFalse\n", nullptr, false},
                          {"resource True, file False", "*grabDesktopImages: True\n",
                           "grabDesktopImages: False\n", false}}) {
        SCOPED_TRACE(c.name);
        if (c.resource != nullptr) {
            XChangeProperty(dpy, server.Root(), resources, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(c.resource),
                            int(std::strlen(c.resource)));
        } else {
            XDeleteProperty(dpy, server.Root(), resources);
        }
        const std::filesystem::path file = config.Path() / ".xscreensaver";
        std::filesystem::remove(file);
        if (c.settingsFile != nullptr) std::ofstream(file) << c.settingsFile;

        CreateHost(0, 0, w, h);
        const Atom screenshot = XInternAtom(dpy, "_SCREENSAVER_SCREENSHOT", False);
        XChangeProperty(dpy, host, screenshot, XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pixmap), 1);
        XSync(dpy, False);
        std::map<std::string, std::string> values = kQuiet;
        values["DesktopBackground"] = "1";
        auto saver = Start(values);
        const Rgb expected = c.desktop ? kDesktop : kBack;
        ASSERT_TRUE(e2e::WaitUntil([&] { return DrawnInHost(expected); }, 5s)) << saver->Stderr();
        XDestroyWindow(dpy, host);
        host = 0;
        XSync(dpy, False);
        ASSERT_TRUE(saver->WaitExit(2s).has_value());
    }
    XDeleteProperty(dpy, server.Root(), resources);
    XFreePixmap(dpy, pixmap);
}
