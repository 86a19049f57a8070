// The Linux switch forms through the real program: --help and --version without a display, an
// unknown switch under a host, Qt's own options left alone, and XScreenSaver's forms.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

#include "XHarness.h"

using namespace std::chrono_literals;

namespace {

// The outcome of one run: `status` is the exit code, or 128 plus the signal number when a signal
// ended the process.
struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, with no error raised; callers that need
// content have to check for it.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program with exactly the given environment (besides PATH and the config home); it must
// end by itself.
Finished RunProgram(const e2e::ConfigHome& config, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env) {
    // Both names are the same for every run with one config home, so a run overwrites the output
    // of the run before it.
    const auto outPath = config.Path() / "stdout.txt";
    const auto errPath = config.Path() / "stderr.txt";
    const std::string binary = e2e::ProgramPath();
    const pid_t pid = fork();
    if (pid == 0) {
        // The tester's own DISPLAY, WAYLAND_DISPLAY or XSCREENSAVER_WINDOW must not leak in: the
        // cases without a display, and those without a host, depend on these being absent.
        clearenv();
        setenv("PATH", "/usr/bin:/bin", 1);
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        // An address where no bus listens keeps the program away from the tester's session bus.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/glimtuck-test-bus", 1);
        // Applied last and with overwriting on, so a case can replace any of the defaults above.
        for (const auto& [key, value] : env)
            setenv(key.c_str(), value.c_str(), 1);
        // Output goes to files rather than pipes: the parent reads nothing until the child has
        // ended, and a full pipe would block the child for good.
        dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
        dup2(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        // execv wants an array of non-const pointers that starts with the program's name and ends
        // with a null pointer. The pointers refer to `binary` and `args`, which stay alive until
        // the exec.
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails. `_exit` skips the exit handlers and the stdio buffers
        // copied from the test process, which `exit` would run and flush a second time. No case
        // expects 127, so a missing binary shows up as a wrong status.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Braced initialisers are evaluated left to right, and both files are read only after waitpid
    // has returned, so the output is complete. A run killed by SIGSEGV (11) gives 139.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), Slurp(outPath),
            Slurp(errPath)};
}

// Counts line ends, not lines of text: "a\nb" gives 1, and a message counts only once its newline
// is written.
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
        {"-help, as XScreenSaver's hacks take it",
         {"-help"},
         {},
         0,
         "Usage: glimtuck [/s | /p",
         0,
         ""},
        {"-h", {"-h"}, {}, 0, "Usage: glimtuck [/s | /p", 0, ""},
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
        {"a window id that names no window",
         {"--window-id", "wayland-1"},
         {{"DISPLAY", server.Name()}},
         1,
         "",
         1,
         "--window-id \"wayland-1\" is not an X window id"},
        {"--window-id without an id",
         {"--window-id"},
         {{"DISPLAY", server.Name()}},
         1,
         "",
         1,
         "--window-id needs"},
        {"no display at all", {}, {}, 1, "", 1, "no display"},
        {"a window id without an X display",
         {"--window-id", "0x1234"},
         {},
         1,
         "",
         1,
         "--window-id 0x1234 names an X window, but DISPLAY is not set"},
        {"Wayland without Qt's plugin or the compositor",
         {"/s"},
         {{"WAYLAND_DISPLAY", "wayland-glimtuck-test"},
          {"XDG_RUNTIME_DIR", runtime},
          {"XDG_SESSION_TYPE", "wayland"}},
         1,
         "",
         1,
         // The display the user meant, not the X one they never set.
         "no Wayland compositor answers at WAYLAND_DISPLAY=\"wayland-glimtuck-test\""},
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
    // Also stops waiting when the program ends, so an early exit is reported at once, with its
    // status, instead of after ten seconds.
    ASSERT_TRUE(e2e::WaitUntil([&] { return server.CoveredByAWindow() || !saver.Running(); }, 10s));
    EXPECT_TRUE(saver.Running()) << "ended with " << saver.WaitExit(0ms).value_or(-1) << ": "
                                 << saver.Stderr();
    EXPECT_TRUE(server.CoveredByAWindow());
}

namespace {

// Packs the colour as 0xRRGGBB: (1, 2, 3) gives 0x010203. Nothing is clamped, so a component
// outside 0 to 255 would spill into its neighbours.
unsigned long Pixel(int r, int g, int b) {
    return static_cast<unsigned long>(r << 16 | g << 8 | b);
}

// 32 bytes are ample: a 64-bit id needs 2 for "0x", 16 digits and the final null.
std::string Hex(Window w) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", w);
    return text;
}

// The arguments xscreensaver-settings gives the program: each <command arg="..."/> of the
// installed configuration file, split at blanks, in order.
std::vector<std::string> XScreenSaverConfigArguments() {
    const std::string xml = Slurp(GLIMTUCK_XSCREENSAVER_CONFIG);
    // The `re` delimiter is needed because the pattern itself contains `)"`, which would end a
    // plain raw string. Only commands whose sole attribute is `arg` match.
    const std::regex command(R"re(<command\s+arg="([^"]*)"\s*/>)re");
    std::vector<std::string> args;
    // The iterator keeps references to `xml` and `command`, so both must be named variables that
    // outlive the loop.
    for (auto m = std::sregex_iterator(xml.begin(), xml.end(), command);
         m != std::sregex_iterator(); ++m) {
        std::istringstream words((*m)[1].str());
        for (std::string word; words >> word;)
            args.push_back(word);
    }
    return args;
}

}  // namespace

// XScreenSaver's forms run the saver where they say: the whole screen, a named window, or an
// ordinary window of its own that input does not end and a close request does.
TEST(Switches, XScreenSaversFormsRunTheSaverWhereTheySay) {
    e2e::Xvfb server;
    ASSERT_TRUE(server.Ok());
    e2e::ConfigHome config;
    config.Write({{"NumberOfObjects", "1"},
                  {"ObjectSize", "8"},
                  {"RGBColorR", "0"},
                  {"RGBColorG", "0"},
                  {"RGBColorB", "200"}});
    const e2e::Rgb back{0, 0, 200};
    Display* dpy = server.Dpy();
    const Window host =
        XCreateSimpleWindow(dpy, server.Root(), 100, 80, 320, 200, 0, 0, Pixel(0, 0, 0));
    XMapWindow(dpy, host);
    // The server must know the window before its id is handed to another process.
    XSync(dpy, False);
    // Samples the middle of the host window, (260, 180) on the screen. The window starts out
    // black, so the back colour there has to come from a saver's drawing.
    const auto inHost = [&] { return server.Grab(100 + 160, 80 + 100, 1, 1).At(0, 0) == back; };

    enum class Where { Screen, Host, OwnWindow };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        Where where;
    };
    // xscreensaver-settings takes only switches that begin with a hyphen.
    const std::vector<std::string> configArgs = XScreenSaverConfigArguments();
    // Without this, an unreadable or changed configuration file would pass the hyphen check
    // unnoticed and leave its case running with no switch at all.
    ASSERT_FALSE(configArgs.empty());
    for (const std::string& arg : configArgs)
        EXPECT_EQ(arg.rfind('-', 0), 0u) << arg;
    const std::vector<Case> cases = {
        {"-root", {"-root"}, {}, Where::Screen},
        {"the XScreenSaver configuration's command", configArgs, {}, Where::Screen},
        {"--root", {"--root"}, {}, Where::Screen},
        {"-root under a host", {"-root"}, {{"XSCREENSAVER_WINDOW", Hex(host)}}, Where::Host},
        {"--window-id, hexadecimal", {"--window-id", Hex(host)}, {}, Where::Host},
        {"--window-id, decimal", {"--window-id", std::to_string(host)}, {}, Where::Host},
        {"--window", {"--window"}, {}, Where::OwnWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds the host window already, so the comparison below shows whether the saver added
        // one.
        const std::vector<Window> before = server.MappedTopLevels();
        e2e::Program saver(server, config, c.args, c.env);
        Window own = 0;
        const bool shown = e2e::WaitUntil(
            [&] {
                switch (c.where) {
                    case Where::Screen:
                        // Being covered is not enough: the pixel near the corner shows that the
                        // saver has also drawn its background.
                        return server.CoveredByAWindow() &&
                               server.Grab(5, 5, 1, 1).At(0, 0) == back;
                    case Where::Host:
                        return inHost();
                    case Where::OwnWindow:
                        // The saver's own window is recognised by its size, 640 by 480, and the
                        // back colour at its centre. The 320 by 200 host can never be mistaken for
                        // it.
                        for (Window w : server.MappedTopLevels()) {
                            const auto g = server.GeometryOf(w);
                            if (g.width == 640 && g.height == 480 &&
                                server.Grab(g.x + 320, g.y + 240, 1, 1).At(0, 0) == back) {
                                own = w;
                                return true;
                            }
                        }
                        return false;
                }
                return false;
            },
            10s);
        ASSERT_TRUE(shown) << saver.Stderr();
        if (c.where == Where::Host) {
            EXPECT_EQ(server.MappedTopLevels(), before) << "a window of its own was shown";
            saver.Signal(SIGTERM);
            EXPECT_EQ(saver.WaitExit(5s).value_or(-1), 0);
            continue;
        }
        if (c.where == Where::Screen) {
            // On the full screen a single key press must end the saver, the opposite of what the
            // windowed form has to do below.
            server.TapKey(XK_a);
            EXPECT_EQ(saver.WaitExit(5s).value_or(-1), 0) << saver.Stderr();
            continue;
        }
        // An ordinary window, which the window manager may frame and move.
        XWindowAttributes attributes{};
        XGetWindowAttributes(dpy, own, &attributes);
        EXPECT_FALSE(attributes.override_redirect);
        XTextProperty title{};
        ASSERT_NE(XGetWMName(dpy, own, &title), 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(title.value)), "Glimtuck");
        XFree(title.value);
        // Keys, clicks and moves over it do not end it.
        const auto g = server.GeometryOf(own);
        // Eight steps lead from (100, 100) to (170, 135) inside the window, so the pointer is
        // still over it for the click that follows.
        for (int i = 0; i < 8; ++i)
            server.MovePointer(g.x + 100 + 10 * i, g.y + 100 + 5 * i);
        server.PressButton(1);
        server.ReleaseButton(1);
        server.TapKey(XK_a);
        server.TapKey(XK_Escape);
        // Here the timeout is the expected result: a full second must pass with the program still
        // running.
        EXPECT_FALSE(saver.WaitExit(1s).has_value()) << "input ended the windowed saver";
        // Closing it does, as a window manager asks.
        XEvent close{};
        // This is the ICCCM close request: the first value names the protocol and the second is a
        // timestamp. With an empty event mask the server delivers it to the client that created
        // the window.
        close.xclient.type = ClientMessage;
        close.xclient.window = own;
        close.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy, own, False, NoEventMask, &close);
        XSync(dpy, False);
        EXPECT_EQ(saver.WaitExit(5s).value_or(-1), 0) << saver.Stderr();
    }
    // The host is shared by all cases, so it goes only after the last saver has been dealt with.
    XDestroyWindow(dpy, host);
    XSync(dpy, False);
}
