// Headless sway and Weston, their messages, and their clients.
#include "HeadlessCompositor.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "SaverProcess.h"

namespace support {

namespace {

// Runs one compositor as a child process and gives tests a way to reach it. The constructor makes
// a temporary folder, settles which user to run as and calls a start method, which hands its
// command line to Launch; that forks and waits until a Wayland socket shows up in the runtime
// folder. The socket's name and that folder then make up what ClientProgram passes to its clients.
// For sway, Message runs swaymsg through RunCommand, both for callers and for the readiness check.
// The destructor relies on pid_ being positive only while there is a process left to stop.
constexpr auto kStartLimit = std::chrono::seconds(15);
constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr char kUnprivilegedUser[] = "nobody";

// Where the program lies on PATH; empty when it is not there.
std::filesystem::path Which(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

bool OnPath(const std::string& program) {
    return !Which(program).empty();
}

// Changes the calling process itself, so it is called in a forked child, between fork and exec,
// and the test's own environment stays as it was.
void ApplyEnvironment(const Environment& env) {
    for (const auto& [key, value] : env) {
        if (value.empty()) {
            unsetenv(key.c_str());
        } else {
            setenv(key.c_str(), value.c_str(), 1);
        }
    }
}

// The pointers borrow from argv, which has to live until the exec. When that fails, _exit leaves
// without running the exit handlers or flushing the buffers inherited from the test; the parent
// then sees status 127, as from a shell that finds no such command.
[[noreturn]] void Exec(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Gives the exit status, or 128 plus the signal: a process ended by SIGKILL (9) gives 137. Once a
// value comes back the process id is free for reuse and must not be signalled again.
std::optional<int> Reap(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // A timeout of 0 is a single look, without the sleep below.
        if (timeout.count() == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

}  // namespace

// Collects the output until the writing end closes or the limit passes, and only then asks for the
// exit status. The result is -1 when no pipe could be made or no status could be had.
int RunCommand(const std::vector<std::string>& argv, const Environment& env, std::string* out,
               std::chrono::milliseconds limit) {
    int pipeFds[2] = {-1, -1};
    // Close-on-exec drops both pipe ends at the exec, while the copy that dup2 puts on standard
    // output stays open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        ApplyEnvironment(env);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, STDIN_FILENO);
        dup2(out != nullptr ? pipeFds[1] : devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        Exec(argv);
    }
    // The parent's writing end has to go, or read would never report the end of the output and
    // each call would last until the limit.
    close(pipeFds[1]);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[65536];
    while (true) {
        // Worked out anew on each round, so a program that writes a little at a time cannot
        // stretch the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    // A program may close its output shortly before it exits, so it gets another 500 ms before it
    // is killed. A killed one normally returns 137.
    std::optional<int> status = Reap(pid, std::chrono::seconds(0));
    if (!status) status = Reap(pid, std::chrono::milliseconds(500));
    if (!status) {
        kill(pid, SIGKILL);
        status = Reap(pid, std::chrono::seconds(5));
    }
    if (out != nullptr) *out = std::move(text);
    return status.value_or(-1);
}

HeadlessCompositor::HeadlessCompositor(Kind kind, int width, int height, bool wallpaper,
                                       int outputs, double scale)
    : kind_(kind) {
    const char* program = kind == Kind::Sway     ? "sway"
                          : kind == Kind::Weston ? "weston"
                                                 : "kwin_wayland";
    if (!OnPath(program)) {
        why_ = std::string(program) + " is not installed";
        return;
    }
    folder_ = MakeTempDir("glimtuck-wayland-");
    if (folder_.empty()) {
        why_ = "cannot make a temporary folder";
        return;
    }
    // sway will not run as root: as root, it runs as an unprivileged user, who must reach the
    // folder and own the runtime folder inside it.
    uid_ = getuid();
    gid_ = getgid();
    if (geteuid() == 0) {
        const passwd* user = getpwnam(kUnprivilegedUser);
        if (user == nullptr || !OnPath("setpriv")) {
            why_ =
                "running as root, and there is no user \"nobody\" or no setpriv to start the "
                "compositor as another user";
            return;
        }
        uid_ = user->pw_uid;
        gid_ = user->pw_gid;
        chmod(folder_.c_str(), 0755);
    }
    runtime_ = folder_ / "runtime";
    std::filesystem::create_directory(runtime_);
    if (chown(runtime_.c_str(), uid_, gid_) != 0 || chmod(runtime_.c_str(), 0700) != 0) {
        why_ = "cannot hand the runtime folder to the compositor's user";
        return;
    }
    switch (kind) {
        case Kind::Sway:
            started_ = StartSway(width, height, wallpaper);
            break;
        case Kind::Weston:
            started_ = StartWeston(width, height);
            break;
        case Kind::KWin:
            started_ = StartKWin(width, height, outputs, scale);
            break;
    }
    if (!started_ && why_.empty()) why_ = std::string(program) + " did not start: " + Log();
}

// The process is stopped before its folder is removed, since its sockets and log lie there. It
// gets five seconds to end by itself before SIGKILL. If WaitForSocket has already reaped it, pid_
// is -1 and nothing is signalled.
HeadlessCompositor::~HeadlessCompositor() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        if (!Reap(pid_, std::chrono::seconds(5))) {
            kill(pid_, SIGKILL);
            Reap(pid_, std::chrono::seconds(5));
        }
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

bool HeadlessCompositor::Launch(const std::vector<std::string>& argv, const Environment& env) {
    const std::filesystem::path log = folder_ / "compositor.log";
    pid_ = fork();
    if (pid_ == 0) {
        // Only what the compositor needs: nothing of the caller's session.
        clearenv();
        setenv("PATH", "/usr/local/bin:/usr/bin:/bin", 1);
        setenv("HOME", folder_.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        // Applied after the defaults above, so a start method can replace any of them.
        ApplyEnvironment(env);
        const int devnull = open("/dev/null", O_RDWR);
        // Opened before setpriv changes the user: the compositor inherits the open log and needs
        // no right to create files in the folder.
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(devnull, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        // A session of its own keeps the terminal's signals, such as Ctrl+C, from reaching the
        // compositor directly.
        setsid();
        std::vector<std::string> command;
        if (uid_ != getuid()) {
            // setpriv execs, so the compositor keeps this process's id.
            command = {"setpriv", "--reuid=" + std::to_string(uid_),
                       "--regid=" + std::to_string(gid_), "--clear-groups", "--"};
        }
        command.insert(command.end(), argv.begin(), argv.end());
        Exec(command);
    }
    return pid_ > 0 && WaitForSocket();
}

// The condition ends the wait in two cases, a compositor that is ready and one that has exited, so
// that an early failure does not cost the full 15 seconds. The checks after the wait tell them
// apart. On a timeout pid_ stays set, for the destructor to stop the process.
bool HeadlessCompositor::WaitForSocket() {
    return WaitUntil(
               [&] {
                   if (Reap(pid_, std::chrono::milliseconds(0))) {
                       pid_ = -1;
                       return true;
                   }
                   std::error_code ignored;
                   for (const auto& entry :
                        std::filesystem::directory_iterator(runtime_, ignored)) {
                       const std::string name = entry.path().filename().string();
                       // Takes "wayland-1" but not "wayland-1.lock", which lies beside it.
                       if (name.rfind("wayland-", 0) == 0 &&
                           name.find(".lock") == std::string::npos && entry.is_socket(ignored)) {
                           socket_ = name;
                       }
                   }
                   if (socket_.empty()) return false;
                   // The Wayland socket can be there before sway answers commands. A command that
                   // does nothing shows that Message works; until it does, the wait goes on.
                   return kind_ != Kind::Sway || Message("nop");
               },
               kStartLimit, kPoll) &&
           pid_ > 0 && !socket_.empty();
}

bool HeadlessCompositor::StartSway(int width, int height, bool wallpaper) {
    const std::filesystem::path config = folder_ / "sway.config";
    {
        // The inner block closes the stream, so the whole configuration is on disk before sway is
        // started.
        std::ofstream out(config);
        out << "xwayland disable\n"
            << "default_border none\n"
            << "default_floating_border none\n"
            << "focus_follows_mouse no\n"
            << "output HEADLESS-1 mode " << width << "x" << height << " position 0 0\n"
            << (wallpaper ? "output * bg #204060 solid_color\n" : "swaybg_command -\n");
    }
    chmod(config.c_str(), 0644);
    // SWAYSOCK fixes where sway puts its command socket; Message and ClientEnvironment build the
    // same path, so the three must change together.
    return Launch({"sway", "-c", config.string()},
                  {{"WLR_BACKENDS", "headless"},
                   {"WLR_RENDERER", "pixman"},
                   {"WLR_LIBINPUT_NO_DEVICES", "1"},
                   {"SWAYSOCK", (runtime_ / "sway.sock").string()}});
}

bool HeadlessCompositor::StartWeston(int width, int height) {
    // The socket's name must begin with "wayland-", since WaitForSocket looks for that.
    return Launch({"weston", "--backend=headless-backend.so", "--use-pixman", "--no-config",
                   "--idle-time=0", "--debug", "--socket=wayland-glimtuck",
                   "--width=" + std::to_string(width), "--height=" + std::to_string(height)},
                  {});
}

bool HeadlessCompositor::StartKWin(int width, int height, int outputs, double scale) {
    // Debian gives kwin_wayland a file capability (to raise its own limits); where that cannot
    // be granted (a container's bounding set) the program does not start as another user. A
    // copy of our own carries none.
    std::string program = "kwin_wayland";
    if (uid_ != getuid()) {
        const std::filesystem::path copy = folder_ / "kwin_wayland";
        std::error_code failed;
        std::filesystem::copy_file(Which(program), copy, failed);
        if (failed) {
            why_ = "cannot copy kwin_wayland: " + failed.message();
            return false;
        }
        chmod(copy.c_str(), 0755);
        program = copy.string();
    }
    std::vector<std::string> argv{program,
                                  "--virtual",
                                  "--socket=wayland-glimtuck",
                                  "--width=" + std::to_string(width),
                                  "--height=" + std::to_string(height),
                                  "--output-count=" + std::to_string(outputs),
                                  "--no-lockscreen",
                                  "--no-global-shortcuts"};
    if (scale != 1.0) argv.push_back("--scale=" + std::to_string(scale));
    return Launch(argv, {{"KWIN_COMPOSE", "Q"}, {"QT_QPA_PLATFORM", ""}});
}

// Meant for a started compositor: while socket_ is empty, applying this would remove
// WAYLAND_DISPLAY. DISPLAY is removed so that a client cannot turn to the X server of the caller's
// session.
Environment HeadlessCompositor::ClientEnvironment() const {
    Environment env{
        {"WAYLAND_DISPLAY", socket_}, {"XDG_RUNTIME_DIR", runtime_.string()}, {"DISPLAY", ""}};
    if (kind_ == Kind::Sway) env["SWAYSOCK"] = (runtime_ / "sway.sock").string();
    return env;
}

// The words are split at white space alone, and quotes have no meaning: "-t get_tree" becomes two
// arguments. With sway, reply is filled even when the command fails; with the others it is left
// untouched.
bool HeadlessCompositor::Message(const std::string& command, std::string* reply) const {
    if (kind_ != Kind::Sway) return false;
    Environment env{{"SWAYSOCK", (runtime_ / "sway.sock").string()}};
    // Word by word, as a shell would pass it: swaymsg reads its options ("-t get_tree") there.
    std::vector<std::string> argv{"swaymsg"};
    std::istringstream words(command);
    for (std::string word; words >> word;)
        argv.push_back(word);
    std::string out;
    const int status = RunCommand(argv, env, &out);
    if (reply != nullptr) *reply = out;
    // The reply is searched too, so a failure reported there counts even if swaymsg exits with 0.
    return status == 0 && out.find("\"success\": false") == std::string::npos;
}

std::string HeadlessCompositor::AddOutput(int width, int height, int x, int y) const {
    std::string before;
    // The list has to be taken before the output is made, or the new name would be in it as well.
    Message("-t get_outputs", &before);
    if (!Message("create_output")) return {};
    // Outputs are named HEADLESS-1, -2, ... in the order made: the new one is the first name
    // not listed before.
    for (int n = 1; n < 64; ++n) {
        const std::string name = "HEADLESS-" + std::to_string(n);
        // The quotes keep HEADLESS-1 from matching HEADLESS-10. With only HEADLESS-1 listed
        // before, n = 1 is skipped and HEADLESS-2 is set up.
        if (before.find("\"" + name + "\"") != std::string::npos) continue;
        const bool set = Message("output " + name + " mode " + std::to_string(width) + "x" +
                                 std::to_string(height) + " position " + std::to_string(x) + " " +
                                 std::to_string(y));
        return set ? name : std::string();
    }
    return {};
}

std::string HeadlessCompositor::Log() const {
    std::ifstream in(folder_ / "compositor.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lambda runs in the child and goes from general to particular: fixed values, then the
// compositor's, then extraEnv, which therefore wins and can remove a variable with an empty value.
ClientProgram::ClientProgram(const HeadlessCompositor& compositor,
                             const std::filesystem::path& configHome,
                             const std::vector<std::string>& argv, const Environment& extraEnv)
    : ChildProcess(configHome, argv, [&] {
          setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
          setenv("HOME", configHome.c_str(), 1);
          unsetenv("QT_QPA_PLATFORM");
          unsetenv("XSCREENSAVER_WINDOW");
          unsetenv("GLIMTUCK_PLATFORM");
          setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/glimtuck-test-bus", 1);
          ApplyEnvironment(compositor.ClientEnvironment());
          ApplyEnvironment(extraEnv);
      }) {}

}  // namespace support
