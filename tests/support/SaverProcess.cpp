// Config homes, the program under test as a child process, and polling for what it shows.
#include "SaverProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace support {

// Gives a test a settings folder of its own, starts the program on it and waits for a condition to
// hold. StartSaver ties the parts together: it writes the settings through ConfigHome, starts a
// Program whose XDG_CONFIG_HOME and HOME both point there, and polls with WaitUntil. The settings
// must be written before the start, and the ConfigHome has to outlive the program that uses it,
// since its destructor deletes the folder.
std::filesystem::path MakeTempDir(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) return {};
    return std::filesystem::path(buffer.data());
}

ConfigHome::ConfigHome() : path_(MakeTempDir("glimtuck-config-")) {}

ConfigHome::~ConfigHome() {
    std::error_code ignored;
    // Without write permission on the folder its entries could not be deleted, so the owner's
    // rights are put back first, in case a test took them away.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

// Replaces the whole file: keys that are not in values are gone afterwards.
void ConfigHome::Write(const Settings& values) const {
    std::filesystem::create_directories(IniPath().parent_path());
    std::ofstream out(IniPath());
    out << "[Settings]\n";
    for (const auto& [key, value] : values)
        out << key << "=" << value << "\n";
}

Settings ConfigHome::Read() const {
    Settings values;
    std::ifstream in(IniPath());
    std::string line;
    bool inSettings = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            inSettings = line == "[Settings]";
            continue;
        }
        // The line is split at its first "=", so "a=b=c" gives the key a and the value "b=c".
        // Spaces are kept, and of two lines with one key the later wins.
        const size_t eq = line.find('=');
        if (inSettings && eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

namespace {

std::vector<std::string> Command(const std::string& binary, const std::vector<std::string>& args) {
    std::vector<std::string> command{binary};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

}  // namespace

Program::Program(const XServer& server, const ConfigHome& config,
                 const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& extraEnv,
                 const std::vector<std::string>& removedEnv, const std::string& binary)
    : ChildProcess(config.Path(), Command(binary, args), [&] {
          setenv("DISPLAY", server.Name().c_str(), 1);
          setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
          // A home of the test's own: the host's settings file is read from there.
          setenv("HOME", config.Path().c_str(), 1);
          setenv("QT_QPA_PLATFORM", "xcb", 1);
          unsetenv("WAYLAND_DISPLAY");
          unsetenv("XSCREENSAVER_WINDOW");
          // No session bus in a bare Xvfb: without this, libdbus autolaunches daemons that
          // outlive the test.
          setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/glimtuck-test-bus", 1);
          // These come after the defaults, so they can override them, and the removals come last:
          // a key in both lists ends up unset. An empty value here sets an empty variable, unlike
          // in ApplyEnvironment.
          for (const auto& [key, value] : extraEnv)
              setenv(key.c_str(), value.c_str(), 1);
          for (const std::string& key : removedEnv)
              unsetenv(key.c_str());
      }) {}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds step) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Checked before the clock, so the condition is tried at least once, even with a timeout
        // of 0, and once more after the last sleep.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (step.count() > 0) std::this_thread::sleep_for(step);
    }
}

SaverRun StartSaver(const XServer& server, const ConfigHome& config, const Settings& values,
                    const std::function<bool()>& shown, std::chrono::milliseconds timeout,
                    const std::map<std::string, std::string>& extraEnv,
                    std::chrono::milliseconds step) {
    config.Write(values);
    SaverRun run;
    run.program =
        std::make_unique<Program>(server, config, std::vector<std::string>{"/s"}, extraEnv);
    // The program is returned even when the condition did not hold, so the caller can still look
    // at its state and its standard error.
    run.shown = WaitUntil(shown, timeout, step);
    return run;
}

std::string ProgramPath() {
    // The quoted name is the environment variable; the bare one below is a macro set at build
    // time.
    if (const char* overridden = std::getenv("GLIMTUCK_BINARY")) return overridden;
    return GLIMTUCK_BINARY;
}

}  // namespace support
