// The whole-process measurement behind bench/saver_process: one program (the saver or the
// yardstick) on a fresh 1920x1080 Xvfb with the given settings, run for a number of seconds.
// Prints its ticks per second, its CPU seconds and the X server's.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "SaverProcess.h"
#include "XServer.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr auto kStartLimit = std::chrono::seconds(5);

// utime + stime of a process, in seconds; nothing when it cannot be read.
std::optional<double> CpuSecondsOf(pid_t pid) {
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

double Field(const std::string& line, const std::string& name) {
    const size_t at = line.find(name + "=");
    return at == std::string::npos ? -1.0 : std::atof(line.c_str() + at + name.size() + 1);
}

}  // namespace

// Usage: glimtuck_saver_process NAME SECONDS SETTINGS PROGRAM [ARGS...], with SETTINGS as
// "Key=Value,Key=Value" (or "" for the defaults).
int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: glimtuck_saver_process NAME SECONDS SETTINGS PROGRAM [ARGS]\n");
        return 2;
    }
    const std::string name = argv[1];
    const std::string seconds = argv[2];
    support::Settings settings;
    for (std::string rest = argv[3]; !rest.empty();) {
        const size_t comma = rest.find(',');
        const std::string pair = rest.substr(0, comma);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos) settings[pair.substr(0, eq)] = pair.substr(eq + 1);
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    }
    const std::vector<std::string> args(argv + 5, argv + argc);

    const support::XServer server(kWidth, kHeight);
    if (!server.Started()) {
        std::fprintf(stderr, "saver_process: Xvfb did not start\n");
        return 1;
    }
    const support::ConfigHome config;
    config.Write(settings);
    support::Program program(server, config, args, {{"GLIMTUCK_BENCH_SECONDS", seconds}}, {},
                             argv[4]);
    const bool started = support::WaitUntil(
        [&] { return program.Stderr().find("glimtuck-bench start") != std::string::npos; },
        kStartLimit, std::chrono::milliseconds(10));
    const std::optional<double> serverBefore = CpuSecondsOf(server.Pid());
    const std::optional<int> status =
        program.WaitExit(std::chrono::seconds(std::atoi(seconds.c_str()) + 20));
    const std::optional<double> serverAfter = CpuSecondsOf(server.Pid());

    const std::string log = program.Stderr();
    const size_t at = log.find("glimtuck-bench ticks=");
    if (!started || !status || at == std::string::npos || !serverBefore || !serverAfter) {
        std::fprintf(stderr, "saver_process: %s reported nothing:\n%s", name.c_str(), log.c_str());
        return 1;
    }
    const std::string line = log.substr(at, log.find('\n', at) - at);
    const double ticksPerSecond = Field(line, "ticks_per_second");
    const double cpu = Field(line, "cpu_seconds");
    const double x = *serverAfter - *serverBefore;
    std::printf("%-34s %10.1f %12.3f %12.3f %12.3f %10.1f%%\n", name.c_str(), ticksPerSecond, cpu,
                x, cpu + x, 100 * (cpu + x) / std::atof(seconds.c_str()));
    return 0;
}
