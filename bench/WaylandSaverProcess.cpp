// The whole-process measurement of the Wayland saver, beside bench/SaverProcess.cpp's X11 one:
// one program on a fresh headless sway with one output of a given size, with the given
// settings and environment, for a number of seconds. Prints one line, "name|ticks per
// second|program CPU s|compositor CPU s|peak resident kB|compositor growth kB|shared kB", as the
// X11 measurer does; shared is the part of the growth in the program's own buffers.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessCompositor.h"
#include "ResidentMemory.h"
#include "SaverProcess.h"

namespace {

constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(100);
constexpr auto kGrace = std::chrono::seconds(20);

std::optional<double> CpuSecondsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = stat.rfind(") ");
    if (end == std::string::npos) return std::nullopt;
    std::vector<std::string> fields;
    for (size_t at = end + 2; at < stat.size();) {
        const size_t next = stat.find(' ', at);
        fields.push_back(stat.substr(at, next - at));
        if (next == std::string::npos) break;
        at = next + 1;
    }
    if (fields.size() < 13) return std::nullopt;
    return (std::stod(fields[11]) + std::stod(fields[12])) / double(sysconf(_SC_CLK_TCK));
}

std::map<std::string, std::string> Pairs(const std::string& list) {
    std::map<std::string, std::string> pairs;
    for (std::string rest = list; !rest.empty();) {
        const size_t comma = rest.find(',');
        const std::string pair = rest.substr(0, comma);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos) pairs[pair.substr(0, eq)] = pair.substr(eq + 1);
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    }
    return pairs;
}

double Field(const std::string& line, const std::string& name) {
    const size_t at = line.find(name + "=");
    return at == std::string::npos ? -1.0 : std::atof(line.c_str() + at + name.size() + 1);
}

}  // namespace

// Usage: glimtuck_wayland_saver_process NAME SECONDS WIDTHxHEIGHT SETTINGS ENV PROGRAM [ARGS]
int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr,
                     "usage: glimtuck_wayland_saver_process NAME SECONDS WIDTHxHEIGHT "
                     "SETTINGS ENV PROGRAM [ARGS]\n");
        return 2;
    }
    const std::string name = argv[1];
    const std::string seconds = argv[2];
    const int width = std::atoi(argv[3]);
    const char* by = std::strchr(argv[3], 'x');
    const int height = by != nullptr ? std::atoi(by + 1) : 0;
    const std::map<std::string, std::string> settingsList = Pairs(argv[4]);
    const support::Settings settings(settingsList.begin(), settingsList.end());
    support::Environment env = Pairs(argv[5]);
    env["GLIMTUCK_BENCH_SECONDS"] = seconds;
    std::vector<std::string> command(argv + 6, argv + argc);
    command.insert(command.begin() + 1, seconds);  // the yardstick reads it; the saver ignores it
    if (command[0].find("glimtuck_empty_timer") == std::string::npos)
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
    const std::optional<double> serverBefore = CpuSecondsOf(sway.Pid());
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
    const std::optional<double> serverAfter = CpuSecondsOf(sway.Pid());
    const std::string log = program.Stderr();
    const size_t at = log.find("glimtuck-bench ticks=");
    if (!started || !status || !serverBefore || !serverAfter || at == std::string::npos) {
        std::fprintf(stderr, "wayland_saver_process: %s reported nothing:\n%s", name.c_str(),
                     log.c_str());
        return 1;
    }
    const std::string line = log.substr(at, log.find('\n', at) - at);
    std::printf("%s|%.1f|%.3f|%.3f|%ld|%ld|%ld\n", name.c_str(), Field(line, "ticks_per_second"),
                Field(line, "cpu_seconds"), *serverAfter - *serverBefore, peakKb,
                serverGrowth.GrowthKb(), serverGrowth.SharedKb());
    return 0;
}
