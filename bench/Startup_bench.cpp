// Run-mode start-up to the first frame, as a whole process: from starting "glimtuck /s" until
// the maker's name (drawn in the first full frame, after the start-up) is on a 1920x1080 Xvfb.
// With DesktopBackground=1 (two snapshots) beside 0 (back colour only).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "SaverProcess.h"
#include "XServer.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// The maker's name at 96 DPI: 1695 x 255 twips in the bottom-right corner.
constexpr int kLabelWidth = 113;
constexpr int kLabelHeight = 17;
constexpr auto kGiveUp = std::chrono::seconds(10);

bool DarkGreenInCorner(Display* display) {
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), kWidth - kLabelWidth, kHeight - kLabelHeight,
                  kLabelWidth, kLabelHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool found = false;
    for (int y = 0; y < kLabelHeight && !found; ++y) {
        for (int x = 0; x < kLabelWidth && !found; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            found = g > r && g >= 30 && b < 30 && r < 200;
        }
    }
    XDestroyImage(image);
    return found;
}

void StartupToFirstFrame(benchmark::State& state) {
    support::XServer server(kWidth, kHeight);
    Display* display = server.Started() ? XOpenDisplay(server.Name().c_str()) : nullptr;
    if (display == nullptr) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    // A desktop that is not black, so a black copy would not pass for a picture.
    XSetWindowBackground(display, DefaultRootWindow(display), 0x3060A0);
    XClearWindow(display, DefaultRootWindow(display));
    XSync(display, False);

    const support::ConfigHome config;
    const support::Settings settings = {{"DesktopBackground", std::to_string(state.range(0))}};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Polled without pause, so the time is the first frame's to the poll's cost.
        support::SaverRun run = support::StartSaver(
            server, config, settings, [&] { return DarkGreenInCorner(display); }, kGiveUp, {},
            std::chrono::milliseconds(0));
        const auto end = std::chrono::steady_clock::now();
        run.program.reset();  // killed
        if (!run.shown) {
            state.SkipWithError("no first frame within 10 s");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        while (DarkGreenInCorner(display)) {  // the server has taken the window away
        }
    }
    XCloseDisplay(display);
}

}  // namespace

BENCHMARK(StartupToFirstFrame)
    ->ArgName("DesktopBackground")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3);

BENCHMARK_MAIN();
