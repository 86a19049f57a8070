// The real program with no switch: the settings dialog under its own X server, real clicks on
// the gradient and on OK, the file they write, and the saver that then shows the picked colour.
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "XHarness.h"

using namespace std::chrono_literals;
using e2e::Rgb;

namespace {

// The dialog's client area and controls in pixels at the 96 DPI Qt assumes under Xvfb.
constexpr int kDialogWidth = 525;
constexpr int kDialogHeight = 262;
constexpr int kGradientImageLeft = 16 + 2;  // GradientPicture plus its sunken border
constexpr int kGradientImageTop = 128 + 2;
constexpr int kCurrentSwatchX = 16 + 59;  // middle of CurrentColorPicture
constexpr int kCurrentSwatchY = 80 + 8;
constexpr int kOkX = 376 + 32;  // middle of cmdOK
constexpr int kOkY = 224 + 12;

class SettingsDialogE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Ok()) << "Xvfb did not start"; }

    std::optional<e2e::Xvfb::Geometry> FindDialog() {
        for (Window w : server.MappedTopLevels()) {
            const auto g = server.GeometryOf(w);
            if (g.width == kDialogWidth && g.height == kDialogHeight) {
                dialogWindow = w;
                return g;
            }
        }
        return std::nullopt;
    }

    // The atoms of a window's _NET_WM_STATE.
    std::vector<Atom> NetWmState(Window w) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<Atom> atoms;
        if (XGetWindowProperty(server.Dpy(), w, XInternAtom(server.Dpy(), "_NET_WM_STATE", False),
                               0, 64, False, XA_ATOM, &type, &format, &count, &after,
                               &data) == Success &&
            data != nullptr) {
            const auto* values = reinterpret_cast<const Atom*>(data);
            atoms.assign(values, values + count);
        }
        if (data != nullptr) XFree(data);
        return atoms;
    }

    Rgb ScreenAt(int x, int y) const { return server.Grab(x, y, 1, 1).At(0, 0); }

    // The middle column of a bar's thumb, on the screen: the longest run of the bar's middle
    // row, between its 14-pixel arrow buttons, that is not the groove's colour (the commonest
    // one there).
    int ThumbMiddle(int barX, int barY, int barWidth) const {
        const int left = barX + 14;
        const e2e::Image row = server.Grab(left, barY + 8, barWidth - 28, 1);
        std::map<uint32_t, int> counts;
        for (uint32_t p : row.pixels)
            ++counts[p];
        const uint32_t groove =
            std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                return a.second < b.second;
            })->first;
        int best = -1, bestLength = 0;
        for (int x = 0; x < row.width;) {
            int end = x;
            while (end < row.width && row.pixels[size_t(end)] != groove)
                ++end;
            if (end - x > bestLength) {
                best = x;
                bestLength = end - x;
            }
            x = end + 1;
        }
        return best < 0 ? -1 : left + best + (bestLength - 1) / 2;
    }

    void ClickAt(int x, int y, unsigned button = 1) const {
        server.MovePointer(x, y);
        server.PressButton(button);
        server.ReleaseButton(button);
    }

    e2e::Xvfb server{1024, 768};
    e2e::ConfigHome config;
    Window dialogWindow = None;
};

}  // namespace

TEST_F(SettingsDialogE2E, APickOnTheGradientAndOkStoreTheColourTheSaverThenShows) {
    config.Write({{"NumberOfObjects", "42"}});
    std::optional<e2e::Xvfb::Geometry> dialog;
    {
        e2e::Program program(server, config, {});
        // Shown and painted: the gradient's reference pixel is on the screen, exact.
        const bool shown = e2e::WaitUntil(
            [&] {
                dialog = FindDialog();
                return dialog && ScreenAt(dialog->x + kGradientImageLeft,
                                          dialog->y + kGradientImageTop + 31) == Rgb{254, 0, 102};
            },
            10s);
        ASSERT_TRUE(shown) << program.Stderr();
        EXPECT_EQ(ScreenAt(dialog->x + kCurrentSwatchX, dialog->y + kCurrentSwatchY),
                  (Rgb{128, 0, 0}));
        // The gradient is shown unscaled: its corners and the saturated row's ends, exact.
        const e2e::Image gradient =
            server.Grab(dialog->x + kGradientImageLeft, dialog->y + kGradientImageTop, 115, 62);
        EXPECT_EQ(gradient.At(0, 0), (Rgb{0, 0, 0}));
        EXPECT_EQ(gradient.At(114, 0), (Rgb{0, 0, 0}));
        EXPECT_EQ(gradient.At(114, 31), (Rgb{254, 0, 0}));
        EXPECT_EQ(gradient.At(73, 31), (Rgb{0, 254, 6}));
        EXPECT_EQ(gradient.At(0, 61), (Rgb{255, 255, 255}));
        EXPECT_EQ(gradient.At(114, 61), (Rgb{255, 255, 255}));
        // No task-bar entry.
        const std::vector<Atom> state = NetWmState(dialogWindow);
        EXPECT_NE(std::find(state.begin(), state.end(),
                            XInternAtom(server.Dpy(), "_NET_WM_STATE_SKIP_TASKBAR", False)),
                  state.end());
        const e2e::Image shot = server.Grab(dialog->x, dialog->y, dialog->width, dialog->height);
        EXPECT_TRUE(shot.SavePpm(e2e::ArtifactDir() / "settings-dialog.ppm"));

        // A real press on row 31, column 0 picks the colour; the swatch shows it.
        ClickAt(dialog->x + kGradientImageLeft, dialog->y + kGradientImageTop + 31);
        EXPECT_TRUE(e2e::WaitUntil(
            [&] {
                return ScreenAt(dialog->x + kCurrentSwatchX, dialog->y + kCurrentSwatchY) ==
                       Rgb{254, 0, 102};
            },
            5s));
        EXPECT_TRUE(program.Running());
        EXPECT_TRUE(config.Read().count("RGBColorR") == 0) << "nothing is stored before OK";

        ClickAt(dialog->x + kOkX, dialog->y + kOkY);
        const auto status = program.WaitExit(5s);
        ASSERT_TRUE(status.has_value()) << program.Stderr();
        EXPECT_EQ(*status, 0);
    }
    const auto stored = config.Read();
    EXPECT_EQ(stored.size(), 9u);
    EXPECT_EQ(stored.at("RGBColorR"), "254");
    EXPECT_EQ(stored.at("RGBColorG"), "0");
    EXPECT_EQ(stored.at("RGBColorB"), "102");
    EXPECT_EQ(stored.at("NumberOfObjects"), "42");
    EXPECT_EQ(stored.at("OverallSpeed"), "950");

    e2e::Program saver(server, config, {"/s"});
    const bool covered = e2e::WaitUntil(
        [&] {
            for (Window w : server.MappedTopLevels()) {
                const auto g = server.GeometryOf(w);
                if (g.x == 0 && g.y == 0 && g.width == server.Width() &&
                    g.height == server.Height()) {
                    return ScreenAt(0, 0) == Rgb{254, 0, 102};
                }
            }
            return false;
        },
        5s);
    EXPECT_TRUE(covered) << saver.Stderr();
    server.TapKey(XK_a);
    EXPECT_TRUE(saver.WaitExit(5s).has_value());
}

TEST_F(SettingsDialogE2E, CancelAfterAPickLeavesTheStoreUntouched) {
    e2e::Program program(server, config, {"/c"});
    std::optional<e2e::Xvfb::Geometry> dialog;
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            dialog = FindDialog();
            return dialog && ScreenAt(dialog->x + kCurrentSwatchX, dialog->y + kCurrentSwatchY) ==
                                 Rgb{128, 0, 0};
        },
        10s))
        << program.Stderr();
    ClickAt(dialog->x + kGradientImageLeft + 50, dialog->y + kGradientImageTop + 61);
    ClickAt(dialog->x + 448 + 32, dialog->y + kOkY);  // Cancel
    const auto status = program.WaitExit(5s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(config.Read().empty());
}

// The scroll bars and the notice box under real pointer and keys, through to the file OK writes.
// Places in pixels within the dialog: each bar is 17 pixels high, with 14-pixel arrow buttons at
// its ends and a 6-pixel thumb in the groove between them.
TEST_F(SettingsDialogE2E, BarsFollowDragsTroughArrowsAndKeysAndEnterInTheNoticeIsOk) {
    e2e::Program program(server, config, {});
    std::optional<e2e::Xvfb::Geometry> dialog;
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            dialog = FindDialog();
            return dialog && ScreenAt(dialog->x + kCurrentSwatchX, dialog->y + kCurrentSwatchY) ==
                                 Rgb{128, 0, 0};
        },
        10s))
        << program.Stderr();
    const int x0 = dialog->x;
    const int y0 = dialog->y;
    const auto press = [&](int x, int y) {
        server.MovePointer(x0 + x, y0 + y);
        server.PressButton(1);
    };
    const auto release = [&] { server.ReleaseButton(1); };

    // HScroll1 (160, 128; 49 wide) at 100: its thumb at 181..186 in a groove of 174..194.
    // Dragged, the thumb follows the pointer while the number box above it (160, 104; 24 high)
    // keeps the old number; past the bar's end the thumb stops at 189..194, and the box shows
    // 200 once the button is released.
    const auto thumb = [&] { return ThumbMiddle(x0 + 160, y0 + 128, 49); };
    const auto numberBox = [&] { return server.Grab(x0 + 160, y0 + 104, 49, 24).pixels; };
    const auto boxBefore = numberBox();
    const int thumbBefore = thumb();
    press(183, 136);
    server.MovePointer(x0 + 188, y0 + 136);
    EXPECT_TRUE(e2e::WaitUntil([&] { return thumb() == thumbBefore + 5; }, 5s))
        << "the thumb's middle moved by " << thumb() - thumbBefore << " for 5 pixels";
    EXPECT_TRUE(numberBox() == boxBefore) << "the number box changed during the drag";
    for (const int x : {195, 203, 230})
        server.MovePointer(x0 + x, y0 + 136);
    EXPECT_TRUE(e2e::WaitUntil([&] { return thumb() == thumbBefore + 8; }, 5s))
        << "the thumb's middle moved by " << thumb() - thumbBefore << " past the end";
    EXPECT_TRUE(numberBox() == boxBefore) << "the number box changed during the drag";
    release();
    EXPECT_TRUE(e2e::WaitUntil([&] { return numberBox() != boxBefore; }, 5s))
        << "the number box kept its number after the release";

    // HScroll2 (232, 128; 57 wide) at 30, its thumb at 263..268: the trough left of it takes
    // 10, the right arrow button adds 1.
    press(250, 136);
    release();
    press(282, 136);
    release();

    // HScroll3 (160, 224) at 20 and HScroll4 (232, 224) at 950: a press on the thumb that does
    // not move gives the focus and changes nothing; then the keys.
    press(183, 232);
    release();
    for (const unsigned long key : {XK_End, XK_Prior, XK_Left, XK_Up})
        server.TapKey(key);  // 40, 30, 29, 28
    press(270, 232);
    release();
    for (const unsigned long key : {XK_Home, XK_Next, XK_Right, XK_Down})
        server.TapKey(key);  // 1, 11, 12, 13

    // Enter in the notice box presses OK.
    ClickAt(x0 + 250, y0 + 30);
    server.TapKey(XK_Return);
    const auto status = program.WaitExit(5s);
    ASSERT_TRUE(status.has_value()) << "Enter in the notice did not press OK: " << program.Stderr();
    EXPECT_EQ(*status, 0);
    const auto stored = config.Read();
    ASSERT_EQ(stored.size(), 9u);
    EXPECT_EQ(stored.at("NumberOfObjects"), "200");
    EXPECT_EQ(stored.at("ObjectSize"), "21");
    EXPECT_EQ(stored.at("JumpSpeed"), "28");
    EXPECT_EQ(stored.at("OverallSpeed"), "13");
}
