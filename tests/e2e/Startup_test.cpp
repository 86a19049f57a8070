// The real program on hostile settings paths, ended by signals, and started without a session
// bus: it never hangs, never writes outside the settings file and leaves no daemon behind.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "XHarness.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::string> kQuiet = {
    {"RGBColorR", "0"}, {"RGBColorG", "0"}, {"RGBColorB", "200"}, {"NumberOfObjects", "1"}};

struct Identity {
    mode_t mode = 0;
    dev_t rdev = 0;
    ino_t inode = 0;
    off_t size = 0;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> IdentityOf(const fs::path& path, bool followLink) {
    struct stat st {};
    if ((followLink ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0) return {};
    return Identity{st.st_mode, st.st_rdev, st.st_ino, st.st_size};
}

int WarningLines(const std::string& text) {
    int lines = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines += line.rfind("glimtuck: ", 0) == 0;
    return lines;
}

// What sits at the settings path; `made` is the thing behind it that must stay untouched.
struct Target {
    const char* name;
    std::function<fs::path(const e2e::ConfigHome&)> make;
    bool usable;
};

bool Link(const fs::path& to, const fs::path& at) {
    return symlink(to.c_str(), at.c_str()) == 0;
}

const std::vector<Target> kTargets = {
    {"regular file",
     [](const e2e::ConfigHome& c) {
         c.Write(kQuiet);
         return c.IniPath();
     },
     true},
    {"link to a regular file",
     [](const e2e::ConfigHome& c) {
         c.Write(kQuiet);
         const fs::path real = c.Path() / "dotfiles.ini";
         fs::rename(c.IniPath(), real);
         return Link(real, c.IniPath()) ? real : fs::path();
     },
     true},
    {"link to a device",
     [](const e2e::ConfigHome& c) {
         fs::create_directories(c.IniPath().parent_path());
         const fs::path node = c.Path() / "null-device";
         const bool made = mknod(node.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
         return made && Link(node, c.IniPath()) ? node : fs::path();
     },
     false},
    {"FIFO",
     [](const e2e::ConfigHome& c) {
         fs::create_directories(c.IniPath().parent_path());
         return mkfifo(c.IniPath().c_str(), 0644) == 0 ? c.IniPath() : fs::path();
     },
     false},
    {"directory",
     [](const e2e::ConfigHome& c) {
         fs::create_directories(c.IniPath());
         return c.IniPath();
     },
     false},
    {"oversized file",
     [](const e2e::ConfigHome& c) {
         c.Write(kQuiet);
         std::ofstream out(c.IniPath(), std::ios::app);
         const std::string padding(100, 'x');
         for (int i = 0; i < 12000; ++i)
             out << "; " << padding << "\n";
         return c.IniPath();
     },
     false},
};

class StartupE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Ok()) << "Xvfb did not start"; }
    e2e::Xvfb server{640, 480};
};

}  // namespace

// Preview and the saver on each target: they end or start as always, say once what was wrong
// with the file, and leave what the path leads to as it was.
TEST_F(StartupE2E, PreviewAndTheSaverReadOnlyARegularFileAndTouchNothing) {
    for (const Target& target : kTargets) {
        for (const char* mode : {"/p", "/s"}) {
            SCOPED_TRACE(std::string(target.name) + " " + mode);
            e2e::ConfigHome config;
            const fs::path made = target.make(config);
            ASSERT_FALSE(made.empty());
            const auto link = IdentityOf(config.IniPath(), false);
            const auto before = IdentityOf(made, true);

            e2e::Program program(server, config, {mode});
            if (std::string(mode) == "/s") {
                EXPECT_TRUE(e2e::WaitUntil([&] { return server.CoveredByAWindow(); }, 5s))
                    << program.Stderr();
                program.Signal(SIGTERM);
            }
            const auto status = program.WaitExit(5s);
            ASSERT_TRUE(status.has_value()) << "still running: " << program.Stderr();
            EXPECT_EQ(*status, 0) << program.Stderr();
            EXPECT_EQ(WarningLines(program.Stderr()), target.usable ? 0 : 1) << program.Stderr();
            if (!target.usable) {
                EXPECT_NE(program.Stderr().find(config.IniPath().string()), std::string::npos);
            }
            EXPECT_EQ(IdentityOf(config.IniPath(), false), link);
            EXPECT_EQ(IdentityOf(made, true), before);
        }
    }
}

// Asked to stop, the full-screen saver ends at once as the host-mode one does: status 0.
TEST_F(StartupE2E, TermAndInterruptEndTheFullScreenSaverWithStatusZero) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        e2e::ConfigHome config;
        config.Write(kQuiet);
        e2e::Program saver(server, config, {"/s"});
        ASSERT_TRUE(e2e::WaitUntil([&] { return server.CoveredByAWindow(); }, 5s))
            << saver.Stderr();
        saver.Signal(signal);
        const auto status = saver.WaitExit(5s);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 0) << saver.Stderr();
        EXPECT_TRUE(e2e::WaitUntil([&] { return !server.CoveredByAWindow(); }, 5s));
    }
}

namespace {

// Processes that carry the given environment entry: descendants of one program run, whoever
// their parent is now.
std::vector<pid_t> ProcessesWithEnvironment(const std::string& entry) {
    std::vector<pid_t> found;
    for (const auto& item : fs::directory_iterator("/proc")) {
        const std::string name = item.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(item.path() / "environ", std::ios::binary);
        std::string environment((std::istreambuf_iterator<char>(in)), {});
        std::istringstream entries(environment);
        for (std::string e; std::getline(entries, e, '\0');) {
            if (e == entry) {
                found.push_back(pid_t(std::stol(name)));
                break;
            }
        }
    }
    return found;
}

}  // namespace

// Without a session bus the saver and the dialog start none: nothing of theirs outlives them.
TEST_F(StartupE2E, WithoutASessionBusNoDaemonOutlivesTheProgram) {
    for (const char* mode : {"/s", "/c"}) {
        SCOPED_TRACE(mode);
        e2e::ConfigHome config;
        config.Write(kQuiet);
        const fs::path runtime = config.Path() / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        {
            e2e::Program program(server, config, {mode}, {{"XDG_RUNTIME_DIR", runtime.string()}},
                                 {"DBUS_SESSION_BUS_ADDRESS"});
            ASSERT_TRUE(e2e::WaitUntil([&] { return !server.MappedTopLevels().empty(); }, 5s))
                << program.Stderr();
            // Give the toolkit the moment it takes to reach for a bus.
            std::this_thread::sleep_for(500ms);
            server.TapKey(std::string(mode) == "/s" ? XK_a : XK_Escape);
            const auto status = program.WaitExit(5s);
            ASSERT_TRUE(status.has_value()) << program.Stderr();
            EXPECT_EQ(*status, 0) << program.Stderr();
        }
        const std::vector<pid_t> left =
            ProcessesWithEnvironment("XDG_CONFIG_HOME=" + config.Path().string());
        EXPECT_TRUE(left.empty()) << left.size() << " processes left, the first " << left.front();
        for (const pid_t pid : left)
            kill(pid, SIGKILL);
    }
}
