// The Linux switch forms through the real program: --help and --version without a display, an
// unknown switch under a host, and Qt's own options left alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

#include "XHarness.h"

using namespace std::chrono_literals;

namespace {

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program with exactly the given environment (besides PATH and the config home); it must
// end by itself.
Finished RunProgram(const e2e::ConfigHome& config, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env) {
    const auto outPath = config.Path() / "stdout.txt";
    const auto errPath = config.Path() / "stderr.txt";
    const std::string binary = e2e::ProgramPath();
    const pid_t pid = fork();
    if (pid == 0) {
        clearenv();
        setenv("PATH", "/usr/bin:/bin", 1);
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/glimtuck-test-bus", 1);
        for (const auto& [key, value] : env)
            setenv(key.c_str(), value.c_str(), 1);
        dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
        dup2(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), Slurp(outPath),
            Slurp(errPath)};
}

size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(Switches, FormsThatEndAtOnce) {
    e2e::Xvfb server;
    ASSERT_TRUE(server.Ok());
    e2e::ConfigHome config;
    const std::string runtime = config.Path().string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        int status;
        std::string outStart;  // stdout begins with it
        size_t errLines;
        std::string errHas;
    };
    const std::vector<Case> cases = {
        {"--help, no display", {"--help"}, {}, 0, "Usage: glimtuck [/s | /p", 0, ""},
        {"--version, no display", {"--version"}, {}, 0, "glimtuck " GLIMTUCK_VERSION "\n", 0, ""},
        {"--help under a host", {"--help"}, {{"XSCREENSAVER_WINDOW", "0x1"}}, 0, "Usage:", 0, ""},
        {"unknown switch under a host",
         {"-rooted"},
         {{"XSCREENSAVER_WINDOW", "0x1"}, {"DISPLAY", server.Name()}},
         1,
         "",
         1,
         "\"-rooted\""},
        {"no switch under a host",
         {},
         {{"XSCREENSAVER_WINDOW", "0x1"}, {"DISPLAY", server.Name()}},
         1,
         "",
         1,
         "XSCREENSAVER_WINDOW"},
        {"no display at all", {}, {}, 1, "", 1, "no display"},
        {"Wayland without Qt's plugin or the compositor",
         {"/s"},
         {{"WAYLAND_DISPLAY", "wayland-glimtuck-test"},
          {"XDG_RUNTIME_DIR", runtime},
          {"XDG_SESSION_TYPE", "wayland"}},
         1,
         "",
         1,
         "no display"},
        {"X display that does not answer", {}, {{"DISPLAY", ":9999"}}, 1, "", 1, "\":9999\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Finished run = RunProgram(config, c.args, c.env);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
        if (c.outStart.empty()) {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_EQ(Lines(run.err), c.errLines) << run.err;
        EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
    }
    EXPECT_TRUE(server.MappedTopLevels().empty()) << "a window was shown";
}

// Qt takes no option from our arguments: "-display :99" after /s is ours and ignored, and the
// saver runs on the display of DISPLAY.
TEST(Switches, QtOptionsInTheArgumentsAreNotQts) {
    e2e::Xvfb server;
    ASSERT_TRUE(server.Ok());
    e2e::ConfigHome config;
    config.Write({{"NumberOfObjects", "1"}});
    e2e::Program saver(server, config, {"/s", "-display", ":99"});
    ASSERT_TRUE(e2e::WaitUntil([&] { return server.CoveredByAWindow() || !saver.Running(); }, 10s));
    EXPECT_TRUE(saver.Running()) << "ended with " << saver.WaitExit(0ms).value_or(-1) << ": "
                                 << saver.Stderr();
    EXPECT_TRUE(server.CoveredByAWindow());
}
