// A private Xvfb for the end-to-end tests and the benchmarks: -displayfd, -nolisten tcp,
// -noreset, its output discarded, stopped on destruction.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace support {

class XServer {
public:
    XServer(int width, int height, int depth = 24);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Whether the server started and said which display it took.
    bool Started() const { return !name_.empty(); }
    // The display name, ":N"; empty when the server did not start.
    const std::string& Name() const { return name_; }
    pid_t Pid() const { return pid_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

protected:
    XServer() = default;  // no server yet: Launch starts one
    // Starts program with the arguments and -displayfd; Name() is empty when it did not start.
    void Launch(const std::string& program, std::vector<std::string> arguments);
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace support
