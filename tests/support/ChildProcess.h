// A program started for a test in a process of its own: standard input and output from and to
// nothing, standard error into a file, and waiting for or signalling its end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace support {

class ChildProcess {
public:
    // Runs argv[0] (found on PATH when it has no slash) with its arguments; prepare runs in the
    // child first, to set its environment. Standard error goes to a new file in folder.
    ChildProcess(const std::filesystem::path& folder, const std::vector<std::string>& argv,
                 const std::function<void()>& prepare);
    ~ChildProcess();  // kills it if still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();
    // Exit status (or 128 + signal); nothing when it has not ended within the timeout.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);
    // The CPU time it used in its whole life, every thread's (those that ended before it too),
    // as wait4 gave it when WaitExit saw it end; nothing before that.
    std::optional<double> CpuSecondsAtExit() const { return cpuAtExit_; }
    void Signal(int signal) const;
    std::string Stderr() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::optional<double> cpuAtExit_;
    std::filesystem::path stderrPath_;
};

}  // namespace support
