// The real program's frames on one headless sway output, as its tick report counts them: what
// each frame repaints stays near the ink that changed, however many glyphs move, and what it
// leaves on the screen is the glyphs and nothing of where they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "WaylandHarness.h"

using namespace std::chrono_literals;
using wl::Box;
using wl::Image;
using wl::Rgb;

namespace {

constexpr Rgb kBack{0, 0, 200};
constexpr int kSeconds = 4;
// The maker's name: 1695 x 255 twips at 15 twips per pixel, in the output's corner.
constexpr Box kNameBox{1024 - 113, 768 - 17, 113, 17};

long long Figure(const std::string& line, const std::string& name) {
    return wl::ReportFigure(line, name);
}

class WaylandFrames : public wl::SwayTest, public ::testing::WithParamInterface<int> {
protected:
    bool SecondOutput() const override { return false; }
};

TEST_P(WaylandFrames, RepaintNearTheChangedInkAndLeaveNoTrails) {
    config.Write({{"RGBColorR", "0"},
                  {"RGBColorG", "0"},
                  {"RGBColorB", "200"},
                  {"NumberOfObjects", std::to_string(GetParam())}});
    support::ClientProgram saver(*sway, config.Path(), {support::ProgramPath(), "/s"},
                                 {{"GLIMTUCK_BENCH_SECONDS", std::to_string(kSeconds)}});
    ASSERT_TRUE(support::WaitUntil(
        [&] { return saver.Stderr().find("glimtuck-bench start") != std::string::npos; }, 10s))
        << saver.Stderr();

    // While it runs, what is not the back colour is the glyphs where they stand now. The last
    // second is left out: the report ends the saver then.
    const auto started = std::chrono::steady_clock::now();
    long long inked = 0;
    int grabs = 0;
    support::WaitUntil(
        [&] {
            const Image screen = wl::Grab(*sway);
            if (std::chrono::steady_clock::now() - started > std::chrono::seconds(kSeconds - 1))
                return true;
            if (screen.Empty()) return false;
            long long n = 0;
            for (int y = 0; y < kFirst.height; ++y)
                for (int x = 0; x < kFirst.width; ++x)
                    if (!kNameBox.Contains(x, y) && !(screen.At(x, y) == kBack)) ++n;
            inked = std::max(inked, n);
            ++grabs;
            return false;
        },
        std::chrono::seconds(kSeconds), 200ms);

    const auto status = saver.WaitExit(std::chrono::seconds(kSeconds + 10));
    ASSERT_TRUE(status.has_value()) << saver.Stderr();
    const std::string log = saver.Stderr();
    const size_t at = log.find("glimtuck-bench ticks=");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string line = log.substr(at, log.find('\n', at) - at);
    const long long frames = Figure(line, "frames");
    const long long ink = Figure(line, "ink_pixels");
    const long long composed = Figure(line, "composed_pixels");
    const long long copied = Figure(line, "copied_pixels");
    ASSERT_GT(frames, 10) << line;
    ASSERT_GT(ink, 0) << line;
    // Every changed glyph's old and new ink is composed once; a buffer a frame behind copies
    // the frame it missed from the one on the screen, at most as much again.
    EXPECT_LE(composed, ink) << line;
    EXPECT_LE(composed + copied, 2 * ink) << line;
    // Only the second buffer, filled once from the first, is painted whole.
    EXPECT_LE(Figure(line, "whole_paints"), 1) << line;
    // A frame's old and new ink hold each moving glyph's ink now: places left unrepaired in
    // one buffer would pile up far beyond it.
    EXPECT_LE(inked, ink / frames) << line;
    EXPECT_GT(grabs, 0);
    EXPECT_GT(inked, 0);
}

INSTANTIATE_TEST_SUITE_P(Glyphs, WaylandFrames, ::testing::Values(100, 200),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Glyphs";
                         });

}  // namespace
