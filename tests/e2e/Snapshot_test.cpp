// "Transparent Background" under a real X server: the desktop (a known root pattern, another
// client's window) shows through the saver pixel for pixel, at any scale; otherwise the back
// colour.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "XHarness.h"

using namespace std::chrono_literals;
using e2e::Rgb;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Leaves out the maker's name in the bottom-right corner, at scales up to 2.
constexpr int kLabelAreaWidth = 240;
constexpr int kLabelAreaHeight = 40;

// Fine detail everywhere, so a shifted, scaled or stale copy cannot match; blue never below 30,
// so it is never taken for the maker's dark-green letters.
e2e::Image Pattern(int width, int height) {
    e2e::Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t r = uint32_t(x * 7 + y) & 0xFF;
            const uint32_t g = uint32_t(y * 5) & 0xFF;
            const uint32_t b = ((x / 64 + y / 64) & 1) != 0 ? 200 : 30;
            image.pixels[size_t(y) * size_t(width) + size_t(x)] = (r << 16) | (g << 8) | b;
        }
    }
    return image;
}

bool InLabelArea(int x, int y) {
    return x >= kWidth - kLabelAreaWidth && y >= kHeight - kLabelAreaHeight;
}

// With no objects asked for, the glyph template keeps its own place, near the top-left
// corner (at every scale the test uses).
constexpr int kTemplateArea = 96;

bool InTemplateArea(int x, int y) {
    return x < kTemplateArea && y < kTemplateArea;
}

class SnapshotE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Ok()) << "Xvfb did not start"; }

    // Starts "/s" and waits until a window covers the screen, topmost, with the maker's name
    // drawn: the last frame of the start-up is on the screen.
    std::unique_ptr<e2e::Program> StartSaver(std::map<std::string, std::string> values,
                                             const std::map<std::string, std::string>& env = {}) {
        values.emplace("NumberOfObjects", "0");
        return e2e::StartSaverShowing(
            server, config, values,
            [&] {
                const auto windows = server.MappedTopLevels();
                if (windows.empty()) return false;
                const auto g = server.GeometryOf(windows.back());
                // At fractional scales the window may overhang by a device pixel.
                if (g.x != 0 || g.y != 0 || g.width < kWidth || g.height < kHeight) return false;
                const e2e::Image corner =
                    server.Grab(kWidth - kLabelAreaWidth, kHeight - kLabelAreaHeight,
                                kLabelAreaWidth, kLabelAreaHeight);
                for (int y = 0; y < corner.height; ++y) {
                    for (int x = 0; x < corner.width; ++x) {
                        if (e2e::DarkGreen(corner.At(x, y))) return true;
                    }
                }
                return false;
            },
            env);
    }

    // Pixels outside the maker's name and the template that differ from what is expected.
    template <class Expected>
    int Mismatches(const e2e::Image& screen, Expected expected, const std::string& artifact) {
        int wrong = 0;
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                if (!InLabelArea(x, y) && !InTemplateArea(x, y) &&
                    !(screen.At(x, y) == expected(x, y))) {
                    ++wrong;
                }
            }
        }
        if (wrong != 0) screen.SavePpm(e2e::ArtifactDir() / artifact);
        return wrong;
    }

    e2e::Xvfb server{kWidth, kHeight};
    e2e::ConfigHome config;
};

}  // namespace

TEST_F(SnapshotE2E, TheDesktopShowsThroughPixelForPixelAtEveryScale) {
    const e2e::Image pattern = Pattern(kWidth, kHeight);
    server.SetRootPixmap(pattern);
    for (const char* scale : {"1", "2", "1.25", "1.09375", "1.5"}) {
        SCOPED_TRACE(std::string("scale ") + scale);
        auto saver = StartSaver({{"DesktopBackground", "1"},
                                 {"RGBColorR", "0"},
                                 {"RGBColorG", "0"},
                                 {"RGBColorB", "255"}},
                                {{"QT_SCALE_FACTOR", scale}});
        const e2e::Image screen = server.GrabScreen();
        EXPECT_EQ(Mismatches(
                      screen, [&](int x, int y) { return pattern.At(x, y); },
                      std::string("snapshot-scale-") + scale + ".ppm"),
                  0);
        EXPECT_EQ(saver->Stderr().find("cannot copy"), std::string::npos) << saver->Stderr();
        saver->Signal(SIGKILL);
        saver->WaitExit(2s);
    }
}

TEST_F(SnapshotE2E, WithoutTheSwitchTheBackColourShows) {
    server.SetRootPixmap(Pattern(kWidth, kHeight));
    for (const char* value : {"0", "2", "-1"}) {
        SCOPED_TRACE(std::string("DesktopBackground=") + value);
        auto saver = StartSaver({{"DesktopBackground", value},
                                 {"RGBColorR", "10"},
                                 {"RGBColorG", "20"},
                                 {"RGBColorB", "230"}});
        EXPECT_EQ(Mismatches(
                      server.GrabScreen(),
                      [](int, int) {
                          return Rgb{10, 20, 230};
                      },
                      std::string("snapshot-off-") + value + ".ppm"),
                  0);
        saver->Signal(SIGKILL);
        saver->WaitExit(2s);
    }
}

TEST_F(SnapshotE2E, AnotherClientsWindowIsInThePictureAndStaysWhenItGoes) {
    server.SetRootColour(Rgb{40, 40, 40});
    Display* dpy = server.Dpy();
    constexpr int kLeft = 200, kTop = 150, kW = 300, kH = 200;
    const Rgb colour{12, 200, 34};
    const Window other =
        XCreateSimpleWindow(dpy, server.Root(), kLeft, kTop, kW, kH, 0, 0,
                            (unsigned long)(colour.r << 16 | colour.g << 8 | colour.b));
    XMapWindow(dpy, other);
    XSync(dpy, False);
    ASSERT_TRUE(e2e::WaitUntil(
        [&] { return server.Grab(kLeft + 10, kTop + 10, 1, 1).At(0, 0) == colour; }, 2s));

    auto saver = StartSaver({{"DesktopBackground", "1"}});
    // The real window goes; only the saver's picture of it is left.
    XUnmapWindow(dpy, other);
    XDestroyWindow(dpy, other);
    XSync(dpy, False);
    const auto expected = [&](int x, int y) {
        const bool inside = x >= kLeft && x < kLeft + kW && y >= kTop && y < kTop + kH;
        return inside ? colour : Rgb{40, 40, 40};
    };
    EXPECT_EQ(Mismatches(server.GrabScreen(), expected, "snapshot-other-client.ppm"), 0);
    EXPECT_TRUE(saver->Running());
    saver->Signal(SIGKILL);
}

TEST_F(SnapshotE2E, WhereThePlatformCannotCopyTheScreenOneLineSaysSoAndTheSaverRunsOn) {
    // The minimal platform, like a Wayland session, offers no copy of the screen.
    config.Write({{"DesktopBackground", "1"}, {"NumberOfObjects", "0"}});
    e2e::Program saver(server, config, {"/s"}, {{"QT_QPA_PLATFORM", "minimal"}});
    const std::string line = "glimtuck: cannot copy the screen";
    ASSERT_TRUE(e2e::WaitUntil([&] { return saver.Stderr().find(line) != std::string::npos; }, 5s))
        << saver.Stderr();
    EXPECT_TRUE(saver.Running());
    const std::string err = saver.Stderr();
    const size_t first = err.find(line);
    EXPECT_EQ(err.find(line, first + 1), std::string::npos) << err;
    EXPECT_NE(err.find("the back colour shows instead"), std::string::npos) << err;
    saver.Signal(SIGKILL);
}
