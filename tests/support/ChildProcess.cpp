// Starting, waiting for and ending a test's child process.
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace support {

// Returns in the parent right after the fork. The child never returns from here: it either becomes
// the new program or exits.
ChildProcess::ChildProcess(const std::filesystem::path& folder,
                           const std::vector<std::string>& argv,
                           const std::function<void()>& prepare) {
    // The random number keeps children that share a folder from writing to the same file.
    stderrPath_ = folder / ("stderr-" + std::to_string(std::random_device{}()) + ".txt");
    pid_ = fork();
    if (pid_ != 0) return;
    if (prepare) prepare();
    const int devnull = open("/dev/null", O_RDWR);
    const int err = open(stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(devnull, STDIN_FILENO);
    dup2(devnull, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only if execvp fails. _exit skips the exit handlers and buffers copied from the
    // parent.
    _exit(127);
}

ChildProcess::~ChildProcess() {
    // A child not yet collected is killed and waited for, so no zombie is left.
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

bool ChildProcess::Running() {
    return !WaitExit(std::chrono::milliseconds(0)).has_value();
}

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds timeout) {
    if (status_) return status_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        int status = 0;
        rusage usage{};
        if (wait4(pid_, &status, WNOHANG, &usage) == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            cpuAtExit_ = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6 +
                         double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
            return status_;
        }
        if (timeout.count() == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

void ChildProcess::Signal(int signal) const {
    // A collected child's id may belong to another process by now.
    if (pid_ > 0 && !status_) kill(pid_, signal);
}

std::string ChildProcess::Stderr() const {
    // Reads what has been written so far; a missing file gives an empty string.
    std::ifstream in(stderrPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace support
