// The whole-process measurement of the Wayland saver, beside bench/SaverProcess.cpp's X11 one:
// one program on a fresh headless sway with one output of a given size, with the given
// settings and environment, for a number of seconds. Prints one line, "name|ticks per
// second|program CPU s|compositor CPU s|peak resident kB|compositor growth kB|shared kB|frames
// per second|pixels repainted per frame|frame cost ms", the first seven as the X11 measurer does;
// shared is the part of the growth in the program's own buffers; repainted counts the pixels
// composed and copied (-1 where the program does not say), the cost is the pacing's smoothed one.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessCompositor.h"
#include "ProcessMeasure.h"
#include "ResidentMemory.h"
#include "SaverProcess.h"

namespace {

constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(100);
constexpr auto kGrace = std::chrono::seconds(20);

}  // namespace

int main(int argc, char** argv) {
    const std::optional<bench::MeasuredRun> run =
        bench::ReadMeasuredRun(argc, argv, "glimtuck_wayland_saver_process");
    if (!run) return 2;
    const std::string& name = run->name;
    const std::string& seconds = run->seconds;
    const int width = run->width;
    const int height = run->height;
    const support::Settings settings(run->settings.begin(), run->settings.end());
    support::Environment env = run->env;
    std::vector<std::string> command = run->command;
    command.insert(command.begin() + 1, seconds);  // the yardstick and the floor read it
    if (command[0].find("glimtuck_empty_timer") == std::string::npos &&
        command[0].find("glimtuck_wayland_sprites") == std::string::npos)
        command.erase(command.begin() + 1);

    // No wallpaper: like a bare Xvfb, the compositor shows nothing but the program.
    const support::HeadlessCompositor sway(support::HeadlessCompositor::Kind::Sway, width, height,
                                           false);
    if (!sway.Started()) {
        std::fprintf(stderr, "wayland_saver_process: sway did not start: %s\n",
                     sway.WhyNot().c_str());
        return 1;
    }
    const support::ConfigHome config;
    config.Write(settings);
    // Before the program: sway's growth is what the program adds to it, mostly the program's
    // own buffers, which both map.
    bench::ServerGrowth serverGrowth(sway.Pid(), {"memfd:glimtuck"});
    support::ClientProgram program(sway, config.Path(), command, env);
    const bool started = support::WaitUntil(
        [&] {
            serverGrowth.Sample();
            return program.Stderr().find("glimtuck-bench start") != std::string::npos;
        },
        kStartLimit, std::chrono::milliseconds(10));
    const std::optional<double> serverBefore = bench::CpuSecondsOf(sway.Pid());
    long peakKb = 0;
    support::WaitUntil(
        [&] {
            if (const std::optional<long> kb = bench::StatusKb(program.Pid(), "VmHWM"))
                peakKb = std::max(peakKb, *kb);
            serverGrowth.Sample();
            return !program.Running();
        },
        std::chrono::seconds(std::atoi(seconds.c_str())) + kGrace, kPoll);
    const std::optional<int> status = program.WaitExit(kGrace);
    const std::optional<double> serverAfter = bench::CpuSecondsOf(sway.Pid());
    const std::string log = program.Stderr();
    const size_t at = log.find("glimtuck-bench ticks=");
    if (!started || !status || !serverBefore || !serverAfter || at == std::string::npos) {
        std::fprintf(stderr, "wayland_saver_process: %s reported nothing:\n%s", name.c_str(),
                     log.c_str());
        return 1;
    }
    const std::string line = log.substr(at, log.find('\n', at) - at);
    const double frames = bench::Field(line, "frames");
    const double composed = bench::Field(line, "composed_pixels");
    const double repainted = frames > 0 && composed >= 0
                                 ? (composed + bench::Field(line, "copied_pixels")) / frames
                                 : -1.0;
    std::printf("%s|%.1f|%.3f|%.3f|%ld|%ld|%ld|%.1f|%.0f|%.3f\n", name.c_str(),
                bench::Field(line, "ticks_per_second"), bench::Field(line, "cpu_seconds"),
                *serverAfter - *serverBefore, peakKb, serverGrowth.GrowthKb(),
                serverGrowth.SharedKb(), bench::Field(line, "frames_per_second"), repainted,
                bench::Field(line, "frame_cost_ms"));
    return 0;
}
