// Pixels from grim, input from wtype and sway, and the two-output sway fixture.
#include "WaylandHarness.h"

#include <cstdlib>

namespace wl {

using namespace std::chrono_literals;

namespace {

// Drives a headless compositor through outside tools and turns grim's output into pixels the tests
// can compare. SwayTest::SetUp brings up sway, its second output and the input devices in that
// order; Start then writes the settings, launches the program and polls a condition. This limit
// bounds both the wait for the devices and the wait for the program.
constexpr auto kShowLimit = 10s;

}  // namespace

long long ReportFigure(const std::string& line, const std::string& name) {
    const size_t at = line.find(" " + name + "=");
    return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + name.size() + 2);
}

Image Grab(const Compositor& compositor) {
    std::string out;
    if (support::RunCommand({"grim", "-t", "ppm", "-"}, compositor.ClientEnvironment(), &out) != 0)
        return {};
    return Image::FromPpm(out);
}

// True means wtype exited with 0, not that the saver has acted on the key, so callers wait for the
// effect.
bool Type(const Compositor& compositor, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"wtype"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return support::RunCommand(argv, compositor.ClientEnvironment()) == 0;
}

bool Cursor(const Compositor& compositor, const std::string& arguments) {
    // In sway's commands "-" stands for the current seat.
    return compositor.Message("seat - cursor " + arguments);
}

bool Nudge(const Compositor& compositor, double dx, double dy, int times) {
    return support::RunCommand({GLIMTUCK_TEST_DEVICES, "nudge", std::to_string(dx),
                                std::to_string(dy), std::to_string(times)},
                               compositor.ClientEnvironment()) == 0;
}

void SwayTest::SetUp() {
    sway = std::make_unique<Compositor>(Compositor::Kind::Sway, kFirst.width, kFirst.height,
                                        Wallpaper());
    // The skip also leaves SetUp, so nothing below runs without a compositor.
    if (!sway->Started()) GTEST_SKIP() << "headless sway cannot run here: " << sway->WhyNot();
    if (SecondOutput()) {
        ASSERT_FALSE(sway->AddOutput(kSecond.width, kSecond.height, kSecond.x, kSecond.y).empty())
            << sway->Log();
    }
    devices = std::make_unique<support::ClientProgram>(
        *sway, config.Path(), std::vector<std::string>{GLIMTUCK_TEST_DEVICES});
    // The wait also ends when the helper dies, so a failure shows at once instead of after ten
    // seconds; the next assertion tells the two apart.
    ASSERT_TRUE(support::WaitUntil(
        [&] { return devices->Stderr().find("ready") != std::string::npos || !devices->Running(); },
        kShowLimit))
        << devices->Stderr();
    ASSERT_TRUE(devices->Running()) << devices->Stderr();
}

std::unique_ptr<support::ClientProgram> SwayTest::Start(const support::Settings& settings,
                                                        const std::vector<std::string>& arguments,
                                                        const std::function<bool()>& shown) {
    config.Write(settings);
    std::vector<std::string> argv{support::ProgramPath()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto program = std::make_unique<support::ClientProgram>(*sway, config.Path(), argv);
    const bool ok =
        support::WaitUntil([&] { return !program->Running() || shown(); }, kShowLimit, 50ms);
    // An ASSERT cannot be used in a function that returns a value, so the program is handed back
    // even on failure and callers check Running themselves.
    EXPECT_TRUE(ok && program->Running()) << "not shown in time; standard error:\n"
                                          << program->Stderr();
    return program;
}

bool SwayTest::Filled(const Image& image, const Box& box, const Rgb& colour,
                      const std::function<bool(int, int)>& skipped) {
    // A picture too small for the box, an empty one included, is simply not filled yet, which lets
    // callers poll while an output appears.
    if (image.width < box.x + box.width || image.height < box.y + box.height) return false;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            if (skipped && skipped(x, y)) continue;
            if (!(image.At(x, y) == colour)) return false;
        }
    }
    return true;
}

// Returns without waiting for the window to show, unlike Start, so callers poll Grab for it. The
// caller owns the process and closes the window by letting go of it.
std::unique_ptr<support::ClientProgram> OpenTestWindow(const Compositor& compositor,
                                                       const support::ConfigHome& config,
                                                       const std::string& look) {
    return std::make_unique<support::ClientProgram>(
        compositor, config.Path(), std::vector<std::string>{GLIMTUCK_TEST_WINDOW, look});
}

}  // namespace wl
