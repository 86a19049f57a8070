// "Transparent Background" under a real compositing manager that fades windows in (picom on the
// test's Xvfb): the backdrop is the desktop as it was, with no tint of the back colour and no
// glyphs of a copy taken while the window was still fading in.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "XHarness.h"

using namespace std::chrono_literals;
using e2e::Rgb;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The maker's name in the bottom-right corner.
constexpr int kLabelAreaWidth = 240;
constexpr int kLabelAreaHeight = 40;
constexpr const char* kPicom = "/usr/bin/picom";

// Fine detail everywhere, so a blended or shifted copy cannot match; no red at all, so a tint of
// the red back colour shows at every pixel.
e2e::Image Pattern(int width, int height) {
    e2e::Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t g = uint32_t(x * 7 + y) & 0xFF;
            const uint32_t b = ((x / 64 + y / 64) & 1) != 0 ? 200 : 30 + uint32_t(y % 50);
            image.pixels[size_t(y) * size_t(width) + size_t(x)] = (g << 8) | b;
        }
    }
    return image;
}

bool CompositorOwnsTheScreen(const e2e::Xvfb& server) {
    const Atom selection = XInternAtom(server.Dpy(), "_NET_WM_CM_S0", False);
    return XGetSelectionOwner(server.Dpy(), selection) != 0;
}

bool InLabelArea(int x, int y) {
    return x >= kWidth - kLabelAreaWidth && y >= kHeight - kLabelAreaHeight;
}

}  // namespace

TEST(CompositorE2E, UnderAFadingCompositorTheBackdropIsTheDesktopWithoutTintOrGhosts) {
    if (!std::filesystem::exists(kPicom)) GTEST_SKIP() << kPicom << " is not installed";
    e2e::Xvfb server{kWidth, kHeight};
    ASSERT_TRUE(server.Ok()) << "Xvfb did not start";
    const e2e::Image pattern = Pattern(kWidth, kHeight);
    server.SetDesktopPicture(pattern);

    e2e::ConfigHome config;
    // Fading in and out, drawn with XRender (Xvfb has no GL); no user's configuration file.
    e2e::Program picom(server, config,
                       {"--fading", "--backend", "xrender", "--config", "/dev/null"}, {}, {},
                       kPicom);
    ASSERT_TRUE(
        e2e::WaitUntil([&] { return CompositorOwnsTheScreen(server) || !picom.Running(); }, 5s));
    ASSERT_TRUE(picom.Running()) << picom.Stderr();
    // The compositor paints the desktop from the pattern.
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            const e2e::Image s = server.GrabScreen();
            return s.At(100, 100) == pattern.At(100, 100) && s.At(700, 500) == pattern.At(700, 500);
        },
        5s))
        << picom.Stderr();

    // A bright red back colour, so any blend of it shows; few glyphs, large and fast.
    config.Write({{"DesktopBackground", "1"},
                  {"RGBColorR", "255"},
                  {"RGBColorG", "0"},
                  {"RGBColorB", "0"},
                  {"NumberOfObjects", "6"},
                  {"ObjectSize", "20"},
                  {"JumpSpeed", "30"},
                  {"OverallSpeed", "1000"}});
    // picom 9 skips the fade of a window mapped after it has been idle; a small window of the
    // test's, opened and closed in the corner of the maker's name, keeps it fading, as a busy
    // desktop does.
    Display* dpy = server.Dpy();
    const Window busy =
        XCreateSimpleWindow(dpy, server.Root(), kWidth - 20, kHeight - 20, 10, 10, 0, 0, 0xFFFFFF);
    bool busyMapped = false;
    int polls = 0;
    e2e::Program saver(server, config, {"/s"});
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            if (polls++ % 3 == 0) {
                busyMapped = !busyMapped;
                busyMapped ? XMapWindow(dpy, busy) : XUnmapWindow(dpy, busy);
                XSync(dpy, False);
            }
            return server.CoveredByAWindow() || !saver.Running();
        },
        5s));
    XDestroyWindow(dpy, busy);
    XSync(dpy, False);
    ASSERT_TRUE(saver.Running()) << saver.Stderr();
    // Once the fade is over, grabs spread over a second while the glyphs move show the desktop
    // at every pixel; a tint or a glyph in the backdrop never goes.
    std::vector<e2e::Image> grabs;
    int wrong = -1;
    const bool clean = e2e::WaitUntil(
        [&] {
            grabs.push_back(server.GrabScreen());
            if (grabs.size() > 8) grabs.erase(grabs.begin());
            if (grabs.size() < 8) return false;
            wrong = e2e::NeverSeen(
                grabs, [&](int x, int y) { return pattern.At(x, y); }, InLabelArea);
            return wrong == 0;
        },
        10s, 120ms);
    if (!clean) grabs.back().SavePpm(e2e::ArtifactDir() / "compositor-backdrop.ppm");
    EXPECT_EQ(wrong, 0) << "pixels never the desktop's";
    EXPECT_TRUE(saver.Running()) << saver.Stderr();
    EXPECT_TRUE(picom.Running()) << picom.Stderr();
}
