// A private headless Wayland compositor for the Wayland tests and benchmarks: sway (wlroots'
// headless back end, pixman renderer, no input devices), Weston (its headless back end, no
// layer shell) or KWin (its virtual back end, painting with QPainter, no screen copy for other
// programs), run as an unprivileged user when we are root (sway refuses root), with its
// runtime folder, configuration and log in a temporary folder of its own; and programs started
// as its clients.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace support {

using Environment = std::map<std::string, std::string>;

// Runs argv with the environment added (empty values remove a variable), waits for it and
// returns its exit status; its standard output goes to out when given, else nowhere.
int RunCommand(const std::vector<std::string>& argv, const Environment& env,
               std::string* out = nullptr,
               std::chrono::milliseconds limit = std::chrono::seconds(20));

class HeadlessCompositor {
public:
    enum class Kind { Sway, Weston, KWin };

    // One output of this size at 0,0 (KWin: outputs of this size side by side); sway paints its
    // outputs' background with swaybg unless told not to. Started() tells whether it runs;
    // WhyNot() why not. KWin scales its outputs by scale (fractions too).
    HeadlessCompositor(Kind kind, int width, int height, bool wallpaper = true, int outputs = 1,
                       double scale = 1.0);
    ~HeadlessCompositor();
    HeadlessCompositor(const HeadlessCompositor&) = delete;
    HeadlessCompositor& operator=(const HeadlessCompositor&) = delete;

    bool Started() const { return started_; }
    const std::string& WhyNot() const { return why_; }
    pid_t Pid() const { return pid_; }
    const std::filesystem::path& Folder() const { return folder_; }
    // What a client needs to reach it: WAYLAND_DISPLAY, XDG_RUNTIME_DIR (and SWAYSOCK), with
    // DISPLAY removed.
    Environment ClientEnvironment() const;

    // sway only: swaymsg with the command; true when every command succeeded.
    bool Message(const std::string& command, std::string* reply = nullptr) const;
    // sway only: a new headless output of this size at this place; its name, or empty.
    std::string AddOutput(int width, int height, int x, int y) const;
    // The compositor's log so far.
    std::string Log() const;

private:
    bool StartSway(int width, int height, bool wallpaper);
    bool StartWeston(int width, int height);
    bool StartKWin(int width, int height, int outputs, double scale);
    bool Launch(const std::vector<std::string>& argv, const Environment& env);
    bool WaitForSocket();

    Kind kind_;
    bool started_ = false;
    std::string why_;
    pid_t pid_ = -1;
    std::filesystem::path folder_;
    std::filesystem::path runtime_;
    std::string socket_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

// A client program of the compositor with a config home of its own (XDG_CONFIG_HOME and HOME),
// standard error in a file there.
class ClientProgram : public ChildProcess {
public:
    ClientProgram(const HeadlessCompositor& compositor, const std::filesystem::path& configHome,
                  const std::vector<std::string>& argv, const Environment& extraEnv = {});
};

}  // namespace support
