// Starting and stopping a private Xvfb.
#include "XServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace support {

// Starts an X server on a display number that the server picks itself, so servers running side by
// side do not clash. Launch passes it a pipe, waits for the number to come back and makes the
// display name from it; the destructor ends the process.
XServer::XServer(int width, int height, int depth) : width_(width), height_(height) {
    const std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    Launch(XVFB_EXECUTABLE, {"-nolisten", "tcp", "-noreset", "-screen", "0", screen});
}

void XServer::Launch(const std::string& program, std::vector<std::string> arguments) {
    int fds[2];
    if (pipe(fds) != 0) return;
    // Only the reading end is closed at the exec; the server must inherit the other, whose number
    // it gets as an argument.
    fcntl(fds[0], F_SETFD, fcntl(fds[0], F_GETFD) | FD_CLOEXEC);
    arguments.push_back("-displayfd");
    arguments.push_back(std::to_string(fds[1]));
    pid_ = fork();
    if (pid_ == 0) {
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // With this end closed, a server that dies early ends the read below instead of leaving it
    // blocked.
    close(fds[1]);
    std::string number;
    char c;
    // "7" and a newline give the name ":7".
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
}

XServer::~XServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waits up to about a second (100 times 10 ms) before SIGKILL.
    for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
}

}  // namespace support
