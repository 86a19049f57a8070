// The real program on an Xorg server with two monitors: both covered, glyphs on both, the
// maker's name on the primary one, a change of monitors while it runs followed, and changes
// that move the pointer taken for no movement of the user's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "XHarness.h"

using namespace std::chrono_literals;
using e2e::Rgb;

namespace {

constexpr Rgb kRoot{20, 40, 60};
constexpr Rgb kBack{0, 0, 200};
constexpr int kMonitorWidth = 1024;
constexpr int kMonitorHeight = 768;
// The maker's name: 1695 x 255 twips at 15 twips to the pixel.
constexpr int kNameWidth = 113;
constexpr int kNameHeight = 17;

struct Census {
    int back = 0;    // the back colour
    int glyphs = 0;  // far from both the back colour and the root's
    int name = 0;    // the maker's dark green in the monitor's bottom-right corner
};

Census Look(const e2e::Image& monitor) {
    Census c;
    for (int y = 0; y < monitor.height; ++y) {
        for (int x = 0; x < monitor.width; ++x) {
            const Rgb p = monitor.At(x, y);
            const bool inName =
                x >= monitor.width - kNameWidth && y >= monitor.height - kNameHeight;
            if (e2e::Near(p, kBack, 2)) {
                ++c.back;
            } else if (inName) {
                c.name += e2e::DarkGreen(p);
            } else if (!e2e::Near(p, kBack, 60) && !e2e::Near(p, kRoot, 20)) {
                ++c.glyphs;
            }
        }
    }
    return c;
}

struct Place {
    int x = 0, y = 0;
    friend bool operator==(const Place&, const Place&) = default;
};

Place PointerAt(const e2e::Xvfb& server) {
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(server.Dpy(), server.Root(), &root, &child, &x, &y, &wx, &wy, &mask);
    return Place{x, y};
}

// Whether the saver holds the pointer: another client's grab is refused.
bool PointerHeldByAnother(const e2e::Xvfb& server) {
    const int status = XGrabPointer(server.Dpy(), server.Root(), False, PointerMotionMask,
                                    GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
    if (status == GrabSuccess) XUngrabPointer(server.Dpy(), CurrentTime);
    XSync(server.Dpy(), False);
    return status == AlreadyGrabbed;
}

// Covered in the back colour with glyphs drawn on it.
bool CoveredWithGlyphs(const Census& c) {
    return c.back > kMonitorWidth * kMonitorHeight / 2 && c.glyphs > 50;
}

}  // namespace

// An Xorg server of two monitors side by side, the left one primary; skipped, saying why, where
// none can run.
class MonitorsE2E : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        server = e2e::Xvfb::DummyXorg(why);
        if (!server) GTEST_SKIP() << why;
        ASSERT_TRUE(server->Ok()) << why;
        ASSERT_TRUE(server->Xrandr("--addmode DUMMY1 1024x768"));
        ASSERT_TRUE(
            server->Xrandr("--output DUMMY0 --mode 1024x768 --pos 0x0 --primary "
                           "--output DUMMY1 --mode 1024x768 --pos 1024x0"));
        server->ReadSize();
        ASSERT_EQ(server->Width(), 2 * kMonitorWidth);
        ASSERT_EQ(server->Height(), kMonitorHeight);
    }

    std::unique_ptr<e2e::Xvfb> server;
};

TEST_F(MonitorsE2E, BothMonitorsCoveredWithGlyphsAndAChangeOfMonitorsFollowed) {
    server->SetRootColour(kRoot);

    e2e::ConfigHome config;
    config.Write({{"RGBColorR", "0"},
                  {"RGBColorG", "0"},
                  {"RGBColorB", "200"},
                  {"NumberOfObjects", "80"},
                  {"ObjectSize", "30"},
                  {"DesktopBackground", "0"}});
    e2e::Program saver(*server, config, {"/s"});

    const auto monitor = [&](int x, int y) {
        return Look(server->Grab(x, y, kMonitorWidth, kMonitorHeight));
    };
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            return server->CoveredByAWindow() && CoveredWithGlyphs(monitor(0, 0)) &&
                   CoveredWithGlyphs(monitor(kMonitorWidth, 0));
        },
        10s, 200ms))
        << saver.Stderr();
    server->GrabScreen().SavePpm(e2e::ArtifactDir() / "monitors-side-by-side.ppm");
    // The name on the primary monitor only.
    EXPECT_GT(monitor(0, 0).name, 10);
    EXPECT_EQ(monitor(kMonitorWidth, 0).name, 0);

    // The right monitor moves below the left one while the saver runs.
    ASSERT_TRUE(server->Xrandr("--output DUMMY1 --mode 1024x768 --pos 0x768"));
    server->ReadSize();
    ASSERT_EQ(server->Width(), kMonitorWidth);
    ASSERT_EQ(server->Height(), 2 * kMonitorHeight);
    const bool followed = e2e::WaitUntil(
        [&] {
            return server->CoveredByAWindow() && CoveredWithGlyphs(monitor(0, 0)) &&
                   CoveredWithGlyphs(monitor(0, kMonitorHeight));
        },
        20s, 200ms);
    server->GrabScreen().SavePpm(e2e::ArtifactDir() / "monitors-stacked.ppm");
    ASSERT_TRUE(followed) << saver.Stderr();
    EXPECT_GT(monitor(0, 0).name, 10);
    EXPECT_TRUE(saver.Running());
}

// No monitor is primary and none holds the covered area's bottom-right corner: the name goes to
// the lowest, not the rightmost.
TEST(MonitorsWithoutPrimaryE2E, WithoutAPrimaryTheNameIsOnTheLowestMonitor) {
    std::string why;
    std::unique_ptr<e2e::Xvfb> server = e2e::Xvfb::DummyXorg(why);
    if (!server) GTEST_SKIP() << why;
    ASSERT_TRUE(server->Ok()) << why;
    constexpr int kRightWidth = 800;
    constexpr int kRightHeight = 600;
    ASSERT_TRUE(server->Xrandr("--addmode DUMMY1 800x600"));
    ASSERT_TRUE(
        server->Xrandr("--output DUMMY0 --mode 1024x768 --pos 0x0 "
                       "--output DUMMY1 --mode 800x600 --pos 1024x0 --noprimary"));
    server->ReadSize();
    ASSERT_EQ(server->Width(), kMonitorWidth + kRightWidth);
    server->SetRootColour(kRoot);

    e2e::ConfigHome config;
    config.Write({{"RGBColorR", "0"},
                  {"RGBColorG", "0"},
                  {"RGBColorB", "200"},
                  {"NumberOfObjects", "0"},
                  {"DesktopBackground", "0"}});
    e2e::Program saver(*server, config, {"/s"});
    const auto left = [&] { return Look(server->Grab(0, 0, kMonitorWidth, kMonitorHeight)); };
    const auto right = [&] {
        return Look(server->Grab(kMonitorWidth, 0, kRightWidth, kRightHeight));
    };
    ASSERT_TRUE(
        e2e::WaitUntil([&] { return server->CoveredByAWindow() && left().name > 10; }, 10s, 200ms))
        << saver.Stderr();
    EXPECT_EQ(right().name, 0);
}

TEST_F(MonitorsE2E, ChangesOfMonitorsThatMoveThePointerLeaveTheSaverAndRealMotionsStillEndIt) {
    // In the far corner of the right monitor, so the changes below keep moving the pointer onto
    // what is left: the left monitor, ever smaller modes of it, the smallest screen.
    server->MovePointer(2 * kMonitorWidth - 1, kMonitorHeight - 1);

    e2e::ConfigHome config;
    std::unique_ptr<e2e::Program> saver = e2e::StartSaverShowing(
        *server, config, {{"NumberOfObjects", "20"}, {"DesktopBackground", "0"}},
        [&] { return server->CoveredByAWindow() && PointerHeldByAnother(*server); });
    ASSERT_TRUE(saver->Running());

    // The right monitor off, six modes of the left one in a row (each narrower or lower than
    // the one before), no output at all, and one again.
    const std::vector<std::string> changes = {
        "--output DUMMY1 --off",          "--output DUMMY0 --mode 1024x576",
        "--output DUMMY0 --mode 960x540", "--output DUMMY0 --mode 864x486",
        "--output DUMMY0 --mode 800x600", "--output DUMMY0 --mode 720x405",
        "--output DUMMY0 --mode 640x360", "--output DUMMY0 --off",
        "--output DUMMY0 --mode 1024x768"};
    int moved = 0;
    for (const std::string& change : changes) {
        SCOPED_TRACE(change);
        const Place before = PointerAt(*server);
        ASSERT_TRUE(server->Xrandr(change));
        server->ReadSize();
        moved += !(PointerAt(*server) == before);
        // The saver has seen the change, and the movement that came with it, once it covers
        // the new size; with no output on there is nothing to cover.
        const bool nothingOn = change == "--output DUMMY0 --off";
        const bool covered =
            !nothingOn &&
            e2e::WaitUntil([&] { return !saver->Running() || server->CoveredByAWindow(); }, 10s);
        ASSERT_TRUE(saver->Running())
            << "the change ended the saver; " << moved << " moves of the pointer so far";
        if (!nothingOn) {
            ASSERT_TRUE(covered) << saver->Stderr();
        }
    }
    ASSERT_EQ(moved, 8) << "the changes did not move the pointer as they should";
    e2e::ExpectTheSixthMotionEndsIt(*server, *saver, 300ms);
}
