// The glyph field in the real program: glyphs over the back colour, moving, and the exit rules
// still prompt at the fastest settings.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "XHarness.h"

using namespace std::chrono_literals;
using e2e::Rgb;

namespace {

constexpr Rgb kBack{128, 0, 0};
constexpr int kInkTolerance = 40;
constexpr int kCell = 6;  // pieces of one pictograph closer than this count as one glyph

bool Ink(const Rgb& p) {
    return !e2e::Near(p, kBack, kInkTolerance);
}

// Groups of touching cells that hold ink, outside the maker's name in the corner.
struct Blobs {
    int count = 0;
    int colours = 0;
};

Blobs FindBlobs(const e2e::Image& shot) {
    const int cols = shot.width / kCell, rows = shot.height / kCell;
    std::vector<int> cellColour(size_t(cols) * rows, -1);
    for (int cy = 0; cy < rows; ++cy) {
        for (int cx = 0; cx < cols; ++cx) {
            if (cx >= cols - 120 / kCell && cy >= rows - 24 / kCell) continue;
            for (int y = cy * kCell; y < (cy + 1) * kCell && cellColour[cy * cols + cx] < 0; ++y) {
                for (int x = cx * kCell; x < (cx + 1) * kCell; ++x) {
                    const Rgb p = shot.At(x, y);
                    if (Ink(p)) {
                        cellColour[cy * cols + cx] = (p.r >> 5) << 6 | (p.g >> 5) << 3 | (p.b >> 5);
                        break;
                    }
                }
            }
        }
    }
    Blobs blobs;
    std::set<int> colours;
    std::vector<bool> seen(cellColour.size(), false);
    std::vector<int> stack;
    for (int start = 0; start < int(cellColour.size()); ++start) {
        if (cellColour[start] < 0 || seen[start]) continue;
        ++blobs.count;
        colours.insert(cellColour[start]);
        stack = {start};
        seen[start] = true;
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            const int cx = c % cols, cy = c / cols;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= cols || ny >= rows) continue;
                    const int n = ny * cols + nx;
                    if (cellColour[n] >= 0 && !seen[n]) {
                        seen[n] = true;
                        stack.push_back(n);
                    }
                }
            }
        }
    }
    blobs.colours = int(colours.size());
    return blobs;
}

class GlyphsE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Ok()) << "Xvfb did not start"; }

    // Starts "/s" and waits until a full-screen window shows glyphs over the back colour.
    std::unique_ptr<e2e::Program> StartSaver(const std::map<std::string, std::string>& values,
                                             const std::map<std::string, std::string>& env = {}) {
        return e2e::StartSaverShowing(
            server, config, values,
            [&] {
                if (!server.CoveredByAWindow()) return false;
                const e2e::Image strip = server.Grab(0, server.Height() / 2, server.Width(), 200);
                int back = 0, ink = 0;
                for (int x = 0; x < strip.width; x += 4) {
                    for (int y = 0; y < strip.height; y += 4) {
                        back += strip.At(x, y) == kBack;
                        ink += Ink(strip.At(x, y));
                    }
                }
                return back > 1000 && ink > 0;
            },
            env);
    }

    e2e::Xvfb server{1920, 1080};
    e2e::ConfigHome config;
};

}  // namespace

TEST_F(GlyphsE2E, TheDefaultsShowAboutAHundredColouredGlyphsThatMove) {
    auto saver = StartSaver({});
    // The first frame reaches the server rectangle by rectangle: on a loaded machine a grab can
    // fall inside it, so take the picture once the glyphs are all there (or give up after 5 s
    // and let the checks below say what is missing).
    e2e::Image first;
    e2e::WaitUntil(
        [&] {
            first = server.GrabScreen();
            return FindBlobs(first).count >= 55;
        },
        5000ms);
    std::this_thread::sleep_for(500ms);  // the interval under test: ten ticks of 51 ms
    const e2e::Image second = server.GrabScreen();
    first.SavePpm(e2e::ArtifactDir() / "glyphs-defaults.ppm");

    for (const e2e::Image* shot : {static_cast<const e2e::Image*>(&first), &second}) {
        const Blobs blobs = FindBlobs(*shot);
        // Glyphs that overlap merge, and a dark one may vanish into the back colour.
        EXPECT_GE(blobs.count, 55);
        EXPECT_LE(blobs.count, 130);
        EXPECT_GE(blobs.colours, 20) << "multi-coloured glyphs";
        EXPECT_EQ(shot->At(0, server.Height() - 1), kBack);
    }
    // Where glyphs moved the pictures differ; everything that differs is glyph ink in one of them.
    int differ = 0, differOverBack = 0;
    for (int y = 0; y < first.height; ++y) {
        for (int x = 0; x < first.width; ++x) {
            const Rgb a = first.At(x, y), b = second.At(x, y);
            if (a == b) continue;
            ++differ;
            differOverBack += !Ink(a) && !Ink(b) && !(a == kBack) && !(b == kBack);
        }
    }
    EXPECT_GT(differ, 20000);
    EXPECT_LT(differOverBack, differ / 4);
    EXPECT_TRUE(saver->Running());
    saver->Signal(SIGKILL);
}

TEST_F(GlyphsE2E, AtFullSpeedWithTwoHundredGlyphsAKeyStillEndsItAtOnce) {
    auto saver =
        StartSaver({{"OverallSpeed", "1000"}, {"NumberOfObjects", "200"}, {"ObjectSize", "40"}});
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(saver->Running()) << saver->Stderr();
    server.TapKey(XK_a);
    const auto status = saver->WaitExit(2s);
    ASSERT_TRUE(status.has_value()) << "a key did not end the saver";
    EXPECT_EQ(*status, 0);
    EXPECT_FALSE(server.CursorHidden());
}

TEST_F(GlyphsE2E, AtFullSpeedWithTwoHundredGlyphsTheSixthMoveStillEndsIt) {
    server.MovePointer(10, 10);
    auto saver =
        StartSaver({{"OverallSpeed", "1000"}, {"NumberOfObjects", "200"}, {"ObjectSize", "40"}});
    e2e::ExpectTheSixthMotionEndsIt(server, *saver, 200ms);
}

TEST_F(GlyphsE2E, QtPaintsTheFramesWhenToldAndSaysSoTheServerPathSaysNothing) {
    const struct {
        const char* render;
        bool saysQt;
    } cases[] = {{"qt", true}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.render);
        auto saver = StartSaver({}, {{"GLIMTUCK_RENDER", c.render}});
        const e2e::Image first = server.GrabScreen();
        std::this_thread::sleep_for(300ms);
        const e2e::Image second = server.GrabScreen();
        EXPECT_GE(FindBlobs(second).count, 55);
        int differ = 0;
        for (size_t i = 0; i < first.pixels.size(); ++i)
            differ += first.pixels[i] != second.pixels[i];
        EXPECT_GT(differ, 5000) << "the glyphs did not move";
        const std::string err = saver->Stderr();
        EXPECT_EQ(
            err.find("glimtuck: frames painted by Qt: GLIMTUCK_RENDER=qt") != std::string::npos,
            c.saysQt)
            << err;
        saver->Signal(SIGKILL);
        saver->WaitExit(2s);
    }
}
