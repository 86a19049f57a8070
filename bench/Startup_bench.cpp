// Run-mode start-up to the first frame, as a whole process: from starting "glimtuck /s" until
// the maker's name (drawn in the first full frame, after the start-up) is on a 1920x1080 Xvfb.
// With DesktopBackground=1 (two snapshots) beside 0 (back colour only).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchXvfb.h"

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
    BenchXvfb server(kWidth, kHeight);
    Display* display = server.Ok() ? XOpenDisplay(server.Name().c_str()) : nullptr;
    if (display == nullptr) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    // A desktop that is not black, so a black copy would not pass for a picture.
    XSetWindowBackground(display, DefaultRootWindow(display), 0x3060A0);
    XClearWindow(display, DefaultRootWindow(display));
    XSync(display, False);

    const std::filesystem::path config =
        std::filesystem::temp_directory_path() / ("glimtuck-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(config / "Glimtuck");
    std::ofstream(config / "Glimtuck" / "Glimtuck.ini")
        << "[Settings]\nDesktopBackground=" << state.range(0) << "\n";

    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", server.Name().c_str(), 1);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            const int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
            execl(GLIMTUCK_BINARY, GLIMTUCK_BINARY, "/s", static_cast<char*>(nullptr));
            _exit(127);
        }
        bool up = false;
        while (!(up = DarkGreenInCorner(display)) &&
               std::chrono::steady_clock::now() - start < kGiveUp) {
        }
        const auto end = std::chrono::steady_clock::now();
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!up) {
            state.SkipWithError("no first frame within 10 s");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        while (DarkGreenInCorner(display)) {  // the server has taken the window away
        }
    }
    XCloseDisplay(display);
    std::filesystem::remove_all(config);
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
