// The real program on a headless sway output of scale 2: its buffers hold the output's device
// pixels, the glyphs' edges are drawn at that resolution rather than enlarged by the compositor,
// a scale that changes while it runs is taken up, and the desktop picture is the copy as it came.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "WaylandHarness.h"

using namespace std::chrono_literals;
using wl::Box;
using wl::Image;
using wl::Rgb;

namespace {

constexpr Rgb kBack{0, 0, 200};
constexpr int kScale = 2;
constexpr int kSeconds = 5;
const support::Settings kBlue{{"RGBColorR", "0"}, {"RGBColorG", "0"}, {"RGBColorB", "200"}};

// The 2 x 2 blocks at even places that hold some ink (a pixel not the back colour), and those of
// them whose four pixels are not all alike. A picture drawn at the logical size and enlarged
// twice has none of the latter; a glyph's antialiased edge in device pixels has many.
struct Blocks {
    long long inked = 0;
    long long mixed = 0;
};

Blocks InkBlocks(const Image& screen) {
    Blocks blocks;
    for (int y = 0; y + 1 < screen.height; y += 2) {
        for (int x = 0; x + 1 < screen.width; x += 2) {
            const Rgb p[4] = {screen.At(x, y), screen.At(x + 1, y), screen.At(x, y + 1),
                              screen.At(x + 1, y + 1)};
            bool ink = false;
            bool alike = true;
            for (const Rgb& q : p) {
                ink = ink || !(q == kBack);
                alike = alike && q == p[0];
            }
            if (!ink) continue;
            ++blocks.inked;
            if (!alike) ++blocks.mixed;
        }
    }
    return blocks;
}

// Glyph edges are a good part of their ink: a tenth of the inked blocks at least.
bool DrawnInDevicePixels(const Blocks& b) {
    return b.mixed >= 100 && b.mixed * 10 >= b.inked;
}

class WaylandScale : public wl::SwayTest {
protected:
    bool SecondOutput() const override { return false; }
    bool ScaleOutput() {
        return sway->Message("output HEADLESS-1 scale " + std::to_string(kScale));
    }
};

// The output is scaled before the saver starts, or while it runs.
class WaylandScaleChange : public WaylandScale, public ::testing::WithParamInterface<bool> {};

TEST_P(WaylandScaleChange, BuffersHoldTheDevicePixelsAndGlyphEdgesAreDrawnInThem) {
    const bool whileRunning = GetParam();
    if (!whileRunning) {
        ASSERT_TRUE(ScaleOutput());
    }
    support::Settings settings = kBlue;
    settings["NumberOfObjects"] = "40";
    settings["DesktopBackground"] = "0";
    config.Write(settings);
    support::ClientProgram saver(*sway, config.Path(), {support::ProgramPath(), "/s"},
                                 {{"GLIMTUCK_BENCH_SECONDS", std::to_string(kSeconds)}});
    ASSERT_TRUE(support::WaitUntil(
        [&] { return saver.Stderr().find("glimtuck-bench start") != std::string::npos; }, 10s))
        << saver.Stderr();
    if (whileRunning) {
        ASSERT_TRUE(ScaleOutput());
    }

    // grim reads a scaled output's device pixels.
    Blocks blocks;
    Image screen;
    const bool sharp = support::WaitUntil(
        [&] {
            screen = wl::Grab(*sway);
            if (screen.width != kFirst.width || screen.height != kFirst.height) return false;
            blocks = InkBlocks(screen);
            return DrawnInDevicePixels(blocks);
        },
        std::chrono::seconds(kSeconds - 1), 100ms);
    EXPECT_TRUE(sharp) << blocks.mixed << " of " << blocks.inked << " inked blocks mixed; "
                       << screen.width << "x" << screen.height;

    const auto status = saver.WaitExit(std::chrono::seconds(kSeconds + 10));
    ASSERT_TRUE(status.has_value()) << saver.Stderr();
    const std::string log = saver.Stderr();
    const size_t at = log.find("glimtuck-bench ticks=");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string line = log.substr(at, log.find('\n', at) - at);
    // One buffer of the output's mode, for a surface of half its width and height.
    EXPECT_EQ(wl::ReportFigure(line, "buffer_pixels"),
              static_cast<long long>(kFirst.width) * kFirst.height)
        << line;
}

INSTANTIATE_TEST_SUITE_P(When, WaylandScaleChange, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WhileItRuns" : "BeforeItStarts");
                         });

// Two outputs side by side, the second scaled.
class WaylandScales : public wl::SwayTest {};

TEST_F(WaylandScales, EachOutputsBuffersHoldItsOwnDevicePixels) {
    ASSERT_TRUE(sway->Message("output HEADLESS-2 scale " + std::to_string(kScale)));
    support::Settings settings = kBlue;
    settings["NumberOfObjects"] = "40";
    config.Write(settings);
    constexpr int kRun = 2;
    support::ClientProgram saver(*sway, config.Path(), {support::ProgramPath(), "/s"},
                                 {{"GLIMTUCK_BENCH_SECONDS", std::to_string(kRun)}});
    const auto status = saver.WaitExit(std::chrono::seconds(kRun + 15));
    ASSERT_TRUE(status.has_value()) << saver.Stderr();
    const std::string log = saver.Stderr();
    const size_t at = log.find("glimtuck-bench ticks=");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string line = log.substr(at, log.find('\n', at) - at);
    // Each output's mode: the first at scale 1, the second's half-sized surface at 2.
    EXPECT_EQ(wl::ReportFigure(line, "buffer_pixels"),
              static_cast<long long>(kFirst.width) * kFirst.height +
                  static_cast<long long>(kSecond.width) * kSecond.height)
        << line;
}

TEST_F(WaylandScale, TheDesktopPictureIsTheOutputsDevicePixelsExactly) {
    ASSERT_TRUE(ScaleOutput());
    // Black and white squares of one device pixel: anything reduced or enlarged on the way
    // turns them grey or into pairs.
    auto window = wl::OpenTestWindow(*sway, config, "checker");
    Image desktop;
    ASSERT_TRUE(support::WaitUntil(
        [&] {
            desktop = wl::Grab(*sway);
            return desktop.width == kFirst.width && desktop.height == kFirst.height &&
                   !(desktop.At(500, 300) == desktop.At(501, 300)) &&
                   !(desktop.At(500, 300) == desktop.At(500, 301)) &&
                   desktop.At(500, 300) == desktop.At(501, 301);
        },
        10s, 100ms))
        << window->Stderr();
    // In device pixels: the template glyph near the top-left corner (its antialiased edge may
    // reach a little further than at scale 1) and the maker's name in the bottom-right one.
    const Box templateBox{0, 0, 100 * kScale, 80 * kScale};
    const Box nameBox{kFirst.width - 113 * kScale, kFirst.height - 17 * kScale, 113 * kScale,
                      17 * kScale};
    const auto differs = [&](const Image& screen, const Box& box) {
        int n = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                n += screen.At(x, y) == desktop.At(x, y) ? 0 : 1;
        return n;
    };
    support::Settings settings = kBlue;
    settings["NumberOfObjects"] = "0";
    settings["DesktopBackground"] = "1";
    Image screen;
    auto saver = Start(settings, {"/s"}, [&] {
        screen = wl::Grab(*sway);
        return !screen.Empty() && differs(screen, nameBox) > 20;
    });
    ASSERT_TRUE(saver->Running());
    ASSERT_EQ(screen.width, desktop.width);
    ASSERT_EQ(screen.height, desktop.height);
    int mismatches = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (!nameBox.Contains(x, y) && !templateBox.Contains(x, y) &&
                !(screen.At(x, y) == desktop.At(x, y)))
                ++mismatches;
    EXPECT_EQ(mismatches, 0) << saver->Stderr();
    EXPECT_EQ(saver->Stderr().find("cannot copy"), std::string::npos) << saver->Stderr();
}

}  // namespace
