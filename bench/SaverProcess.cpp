// The whole-process measurement behind bench/saver_process: one program (the saver, the
// yardstick, the bare client or a reference demo) on a fresh Xvfb of a given size with the given
// settings and environment, run for a number of seconds. Prints one line,
// "name|ticks per second|program CPU s|X server CPU s|peak resident kB|X server growth kB|shared
// kB": the server's largest growth in resident size while the program runs, and the part of it
// in shared-memory images the program maps as well.
#include <dirent.h>
#include <signal.h>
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

#include "ResidentMemory.h"
#include "SaverProcess.h"
#include "XServer.h"

namespace {

constexpr auto kStartLimit = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(100);
constexpr auto kGrace = std::chrono::seconds(20);

// utime + stime of a process in clock ticks (10 ms), in seconds; nothing when it cannot be read.
std::optional<double> TickedCpuSecondsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = stat.rfind(") ");
    if (end == std::string::npos) return std::nullopt;
    // After the command's name: state is field 3, utime and stime are fields 14 and 15.
    std::vector<std::string> fields;
    size_t at = end + 2;
    while (at < stat.size()) {
        const size_t next = stat.find(' ', at);
        fields.push_back(stat.substr(at, next - at));
        if (next == std::string::npos) break;
        at = next + 1;
    }
    if (fields.size() < 13) return std::nullopt;
    const double ticks = std::stod(fields[11]) + std::stod(fields[12]);
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// The time a process's live threads have run, in seconds, to the nanosecond: a server's share of
// a light frame is a few clock ticks per second, too coarse for its ratios. Falls back to the
// ticks of /proc/PID/stat where the scheduler's counts cannot be read.
std::optional<double> CpuSecondsOf(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return TickedCpuSecondsOf(pid);
    double total = 0;
    bool any = false;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long ns = 0;
        if (in >> ns) {
            total += double(ns) / 1e9;
            any = true;
        }
    }
    closedir(dir);
    if (!any) return TickedCpuSecondsOf(pid);
    return total;
}

// "Key=Value,Key=Value" as a map; "" is none.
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

// Usage: glimtuck_saver_process NAME SECONDS WIDTHxHEIGHT SETTINGS ENV PROGRAM [ARGS...], with
// SETTINGS and ENV as "Key=Value,Key=Value" (or "" for none). A program that prints no
// "glimtuck-bench" lines (a demo) runs for the seconds given and is then stopped.
int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr,
                     "usage: glimtuck_saver_process NAME SECONDS WIDTHxHEIGHT SETTINGS ENV "
                     "PROGRAM [ARGS]\n");
        return 2;
    }
    const std::string name = argv[1];
    const std::string seconds = argv[2];
    const int width = std::atoi(argv[3]);
    const char* by = std::strchr(argv[3], 'x');
    const int height = by != nullptr ? std::atoi(by + 1) : 0;
    const std::map<std::string, std::string> settingsList = Pairs(argv[4]);
    const support::Settings settings(settingsList.begin(), settingsList.end());
    std::map<std::string, std::string> env = Pairs(argv[5]);
    env["GLIMTUCK_BENCH_SECONDS"] = seconds;
    env["QT_QPA_PLATFORM"] = "xcb";
    const std::string binary = argv[6];
    const std::vector<std::string> args(argv + 7, argv + argc);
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
    const std::optional<double> serverBefore = CpuSecondsOf(server.Pid());
    const std::optional<double> programBefore = CpuSecondsOf(program.Pid());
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
        const std::optional<double> programAfter = CpuSecondsOf(program.Pid());
        if (programBefore && programAfter) programCpu = *programAfter - *programBefore;
        program.Signal(SIGTERM);
    }
    const std::optional<int> status = program.WaitExit(kGrace);
    const std::optional<double> serverAfter = CpuSecondsOf(server.Pid());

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
        std::snprintf(rate, sizeof rate, "%.1f", Field(line, "ticks_per_second"));
        ticksPerSecond = rate;
        programCpu = Field(line, "cpu_seconds");
    }
    std::printf("%s|%s|%.3f|%.3f|%ld|%ld|%ld\n", name.c_str(), ticksPerSecond.c_str(), *programCpu,
                *serverAfter - *serverBefore, peakKb, serverGrowth.GrowthKb(),
                serverGrowth.SharedKb());
    return 0;
}
