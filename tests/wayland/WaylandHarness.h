// Wayland test harness: headless sway with two outputs or Weston, the real glimtuck as its
// client, real input (wtype, sway's seat commands), and real pixels read back with grim.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessCompositor.h"
#include "Pixels.h"
#include "SaverProcess.h"

namespace wl {

using support::Image;
using support::Near;
using support::Rgb;
// The maker's name's dark green in grim's pictures, whose antialiased edges may hold more blue.
inline bool DarkGreen(const Rgb& p) {
    return support::DarkGreen(p, 60);
}

// A rectangle of the compositor's layout, in its logical pixels.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

using Compositor = support::HeadlessCompositor;

// A figure of the tick report's line ("name=value"); -1 when the line has none.
long long ReportFigure(const std::string& line, const std::string& name);

// grim's picture of every output (the area covering them, from its top-left); empty on failure.
Image Grab(const Compositor& compositor);
// wtype with these arguments; true when it ran.
bool Type(const Compositor& compositor, const std::vector<std::string>& arguments);
// "seat - cursor ..." in sway.
bool Cursor(const Compositor& compositor, const std::string& arguments);
// Moves the pointer by dx, dy pixels (fractions too) times times, each a motion of its own.
bool Nudge(const Compositor& compositor, double dx, double dy, int times);

// A test on a headless sway of two outputs of different sizes side by side (or the first
// alone); skipped, saying why, where sway cannot run.
class SwayTest : public ::testing::Test {
protected:
    static constexpr Box kFirst{0, 0, 1024, 768};
    static constexpr Box kSecond{1024, 0, 640, 480};

    void SetUp() override;
    // Whether sway paints a wallpaper (swaybg, on the background layer).
    virtual bool Wallpaper() const { return true; }
    // Whether the second output is there.
    virtual bool SecondOutput() const { return true; }

    // Writes the settings, starts glimtuck with the arguments and waits until shown holds.
    std::unique_ptr<support::ClientProgram> Start(const support::Settings& settings,
                                                  const std::vector<std::string>& arguments,
                                                  const std::function<bool()>& shown);
    // Whether every pixel of the box is this colour in the picture, but those skipped.
    static bool Filled(const Image& image, const Box& box, const Rgb& colour,
                       const std::function<bool(int, int)>& skipped = {});

    std::unique_ptr<Compositor> sway;
    support::ConfigHome config;
    // Gives the seat a pointer and a keyboard, so sway's cursor commands and wtype's keys
    // reach the saver.
    std::unique_ptr<support::ClientProgram> devices;
};

// The plain test window on Qt's Wayland plugin, in a colour ("#rrggbb") or "pattern".
std::unique_ptr<support::ClientProgram> OpenTestWindow(const Compositor& compositor,
                                                       const support::ConfigHome& config,
                                                       const std::string& look);

}  // namespace wl
