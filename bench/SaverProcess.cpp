// The whole-process measurement behind bench/saver_process: one program (the saver, the
// yardstick, the bare client or a reference demo) on a fresh Xvfb of a given size with the given
// settings and environment, run for a number of seconds. Prints one line,
// "name|ticks per second|program CPU s|X server CPU s|peak resident kB|X server growth kB|shared
// kB": the server's largest growth in resident size while the program runs, and the part of it
// in shared-memory images the program maps as well.
#include <signal.h>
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

#include "ProcessMeasure.h"
#include "ResidentMemory.h"
#include "SaverProcess.h"
#include "XServer.h"

namespace {

constexpr auto kStartLimit = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(100);
constexpr auto kGrace = std::chrono::seconds(20);

}  // namespace

// A program that prints no "glimtuck-bench" lines (a demo) runs for the seconds given and is
// then stopped.
int main(int argc, char** argv) {
    const std::optional<bench::MeasuredRun> run =
        bench::ReadMeasuredRun(argc, argv, "glimtuck_saver_process");
    if (!run) return 2;
    const std::string& name = run->name;
    const std::string& seconds = run->seconds;
    const int width = run->width;
    const int height = run->height;
    const support::Settings settings(run->settings.begin(), run->settings.end());
    std::map<std::string, std::string> env = run->env;
    env["QT_QPA_PLATFORM"] = "xcb";
    const std::string binary = run->command[0];
    const std::vector<std::string> args(run->command.begin() + 1, run->command.end());
    const bool reports = binary.find("xmatrix") == std::string::npos;
    const auto runFor = std::chrono::seconds(std::atoi(seconds.c_str()));

    const support::XServer server(width, height);
    if (!server.Started()) {
        std::fprintf(stderr, "saver_process: Xvfb did not start\n");
        return 1;
    }
    const support::ConfigHome config;
    config.Write(settings);
    // Before the program: the server's growth is what the program adds to it (its pixmaps and
    // pictures, any shared-memory images it also maps).
    bench::ServerGrowth serverGrowth(server.Pid(), {"/SYSV"});
    support::Program program(server, config, args, env, {}, binary);
    const auto reported = [&] {
        serverGrowth.Sample();
        return program.Stderr().find("glimtuck-bench start") != std::string::npos;
    };
    const bool started =
        !reports || support::WaitUntil(reported, kStartLimit, std::chrono::milliseconds(10));
    const std::optional<double> serverBefore = bench::CpuSecondsOf(server.Pid());
    // A demo's own time: from its start as /proc counts it, every thread's, to its end as wait4
    // gives it; live threads alone would miss those that ended meanwhile.
    const std::optional<double> programBefore = bench::TickedCpuSecondsOf(program.Pid());
    long peakKb = 0;
    const auto watch = [&] {
        if (const std::optional<long> kb = bench::StatusKb(program.Pid(), "VmHWM"))
            peakKb = std::max(peakKb, *kb);
        serverGrowth.Sample();
        return !program.Running();
    };
    std::optional<double> programCpu;
    if (reports) {
        support::WaitUntil(watch, runFor + kGrace, kPoll);
    } else {
        support::WaitUntil(watch, runFor, kPoll);
        program.Signal(SIGTERM);
    }
    const std::optional<int> status = program.WaitExit(kGrace);
    if (!reports && programBefore && program.CpuSecondsAtExit())
        programCpu = *program.CpuSecondsAtExit() - *programBefore;
    const std::optional<double> serverAfter = bench::CpuSecondsOf(server.Pid());

    const std::string log = program.Stderr();
    const size_t at = log.find("glimtuck-bench ticks=");
    if (!started || !status || !serverBefore || !serverAfter ||
        (reports && at == std::string::npos) || (!reports && !programCpu)) {
        std::fprintf(stderr, "saver_process: %s reported nothing:\n%s", name.c_str(), log.c_str());
        return 1;
    }
    std::string ticksPerSecond = "-";
    if (reports) {
        const std::string line = log.substr(at, log.find('\n', at) - at);
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.1f", bench::Field(line, "ticks_per_second"));
        ticksPerSecond = rate;
        programCpu = bench::Field(line, "cpu_seconds");
    }
    std::printf("%s|%s|%.3f|%.3f|%ld|%ld|%ld\n", name.c_str(), ticksPerSecond.c_str(), *programCpu,
                *serverAfter - *serverBefore, peakKb, serverGrowth.GrowthKb(),
                serverGrowth.SharedKb());
    return 0;
}
