// The real program in a process of its own: a temporary XDG_CONFIG_HOME holding
// Glimtuck/Glimtuck.ini, the program started on a given X server, and waiting for what it shows.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "XServer.h"

namespace support {

// A new private folder under the system's temporary folder; empty when none could be made.
std::filesystem::path MakeTempDir(const char* prefix);

using Settings = std::map<std::string, std::string>;

// The path of the built program; GLIMTUCK_BINARY in the environment overrides it.
std::string ProgramPath();

// A temporary XDG_CONFIG_HOME holding Glimtuck/Glimtuck.ini.
class ConfigHome {
public:
    ConfigHome();
    ~ConfigHome();
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path IniPath() const { return path_ / "Glimtuck" / "Glimtuck.ini"; }
    // Writes [Settings] with the given keys and values.
    void Write(const Settings& values) const;
    // The values of [Settings] as the file holds them; empty when there is no file.
    Settings Read() const;

private:
    std::filesystem::path path_;
};

// The real program (or binary, when given), started in the given X server with the given config
// home; its standard error goes to a file in the config home.
class Program : public ChildProcess {
public:
    Program(const XServer& server, const ConfigHome& config, const std::vector<std::string>& args,
            const std::map<std::string, std::string>& extraEnv = {},
            const std::vector<std::string>& removedEnv = {},
            const std::string& binary = ProgramPath());
};

// Polls until the condition holds or the timeout passes; a step of 0 polls without pause.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds step = std::chrono::milliseconds(20));

struct SaverRun {
    std::unique_ptr<Program> program;
    bool shown = false;  // whether the condition held within the timeout
};

// Writes the settings into config, starts "glimtuck /s" (with extraEnv) on server and waits
// until shown holds.
SaverRun StartSaver(const XServer& server, const ConfigHome& config, const Settings& values,
                    const std::function<bool()>& shown, std::chrono::milliseconds timeout,
                    const std::map<std::string, std::string>& extraEnv = {},
                    std::chrono::milliseconds step = std::chrono::milliseconds(20));

}  // namespace support
