// What the whole-process measurers read of a running program: its CPU time from /proc, and the
// "Key=Value" lists and fields of their command lines and of the program's own report.
#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// utime + stime of a process in clock ticks (10 ms), in seconds; nothing when it cannot be read.
inline std::optional<double> TickedCpuSecondsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = stat.rfind(") ");
    if (end == std::string::npos) return std::nullopt;
    // After the command's name: state is field 3, utime and stime are fields 14 and 15.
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

// The time a process's live threads have run, in seconds, to the nanosecond: a server's share of
// a light frame is a few clock ticks per second, too coarse for its ratios. Falls back to the
// ticks of /proc/PID/stat where the scheduler's counts cannot be read. Threads that have ended
// are not in it: a measured child's own time comes from wait4 as it ends
// (support::ChildProcess::CpuSecondsAtExit).
inline std::optional<double> CpuSecondsOf(pid_t pid) {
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
inline std::map<std::string, std::string> Pairs(const std::string& list) {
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

// The number after "NAME=" in a report line; -1 where the line has none.
inline double Field(const std::string& line, const std::string& name) {
    const size_t at = line.find(name + "=");
    return at == std::string::npos ? -1.0 : std::atof(line.c_str() + at + name.size() + 1);
}

// The measurers' command line: NAME SECONDS WIDTHxHEIGHT SETTINGS ENV PROGRAM [ARGS...], with
// SETTINGS and ENV as "Key=Value,Key=Value" (or "" for none). The program's environment carries
// the seconds for its own tick report.
struct MeasuredRun {
    std::string name;
    std::string seconds;
    int width = 0;
    int height = 0;
    std::map<std::string, std::string> settings;
    std::map<std::string, std::string> env;
    std::vector<std::string> command;  // the program and its arguments
};

// Nothing, after printing the usage, when the line is short.
inline std::optional<MeasuredRun> ReadMeasuredRun(int argc, char** argv, const char* tool) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s NAME SECONDS WIDTHxHEIGHT SETTINGS ENV PROGRAM [ARGS...]\n",
                     tool);
        return std::nullopt;
    }
    MeasuredRun run;
    run.name = argv[1];
    run.seconds = argv[2];
    run.width = std::atoi(argv[3]);
    const char* by = std::strchr(argv[3], 'x');
    run.height = by != nullptr ? std::atoi(by + 1) : 0;
    run.settings = Pairs(argv[4]);
    run.env = Pairs(argv[5]);
    run.env["GLIMTUCK_BENCH_SECONDS"] = run.seconds;
    run.command.assign(argv + 6, argv + argc);
    return run;
}

}  // namespace bench
