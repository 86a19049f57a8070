// A real XScreenSaver as the host: its daemon, run as an ordinary user on the test's Xvfb with
// a settings file naming the built program, blanks the screen; its grabDesktopImages decides
// whether Glimtuck's backdrop is the desktop or the back colour.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "XHarness.h"

using namespace std::chrono_literals;
using e2e::Rgb;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kLabelAreaWidth = 240;
constexpr int kLabelAreaHeight = 40;
constexpr const char* kDaemon = "/usr/bin/xscreensaver";
constexpr const char* kCommand = "/usr/bin/xscreensaver-command";
constexpr const char* kSetpriv = "/usr/bin/setpriv";
// XScreenSaver will not run as root: the tests' own user, nobody.
constexpr int kUser = 65534;
constexpr Rgb kBack{255, 0, 0};

// Fine detail, no red: neither the back colour nor a shifted copy can pass for it.
e2e::Image Pattern() {
    e2e::Image image;
    image.width = kWidth;
    image.height = kHeight;
    image.pixels.resize(size_t(kWidth) * size_t(kHeight));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t g = uint32_t(x * 5 + y * 3) & 0xFF;
            const uint32_t b = ((x / 32 + y / 32) & 1) != 0 ? 220 : 40;
            image.pixels[size_t(y) * size_t(kWidth) + size_t(x)] = (g << 8) | b;
        }
    }
    return image;
}

bool InLabelArea(int x, int y) {
    return x >= kWidth - kLabelAreaWidth && y >= kHeight - kLabelAreaHeight;
}

// Processes still alive (not zombies) in the session the daemon leads.
std::vector<pid_t> LiveInSession(pid_t session) {
    std::vector<pid_t> live;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid pgrp session ...: comm may hold spaces, so start after ')'.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long ppid = 0, group = 0, sid = 0;
        rest >> state >> ppid >> group >> sid;
        if (sid == session && state != 'Z') live.push_back(pid_t(std::stol(name)));
    }
    return live;
}

class XScreenSaverE2E : public ::testing::TestWithParam<bool> {};

}  // namespace

TEST_P(XScreenSaverE2E, ItsGrabDesktopImagesDecidesBetweenTheDesktopAndTheBackColour) {
    if (!std::filesystem::exists(kDaemon) || !std::filesystem::exists(kCommand)) {
        GTEST_SKIP() << "XScreenSaver (" << kDaemon << ") is not installed";
    }
    // The daemon refuses root; the test runs it as another user, which only root can become.
    if (geteuid() != 0) GTEST_SKIP() << "running XScreenSaver as another user needs root";
    ASSERT_TRUE(std::filesystem::exists(kSetpriv)) << kSetpriv;
    const bool grabDesktop = GetParam();
    // No access control: the daemon and the saver run as another user than the test.
    e2e::Xvfb server{kWidth, kHeight};
    ASSERT_TRUE(server.Ok()) << "Xvfb did not start";
    const e2e::Image pattern = Pattern();
    server.SetRootPixmap(pattern);

    // The user's home and Glimtuck's settings in one temporary folder, that user's own.
    e2e::ConfigHome home;
    home.Write({{"DesktopBackground", "1"},
                {"RGBColorR", std::to_string(kBack.r)},
                {"RGBColorG", std::to_string(kBack.g)},
                {"RGBColorB", std::to_string(kBack.b)},
                {"NumberOfObjects", "1"},
                {"ObjectSize", "10"},
                {"OverallSpeed", "1000"}});
    std::ofstream(home.Path() / ".xscreensaver")
        << "programs: " << e2e::ProgramPath() << " /s\n"
        << "mode: one\nselected: 0\n"
        << "grabDesktopImages: " << (grabDesktop ? "True" : "False") << "\n"
        << "lock: False\nfade: False\nunfade: False\nsplash: False\n"
        << "timeout: 600\n";
    std::filesystem::create_directory(home.Path() / "runtime");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path()))
        ASSERT_EQ(chown(entry.path().c_str(), kUser, kUser), 0) << entry.path();
    ASSERT_EQ(chown(home.Path().c_str(), kUser, kUser), 0);
    std::filesystem::permissions(home.Path() / "runtime", std::filesystem::perms::owner_all);

    const std::vector<std::string> asUser = {"--reuid=" + std::to_string(kUser),
                                             "--regid=" + std::to_string(kUser), "--clear-groups"};
    const std::map<std::string, std::string> env = {
        {"XDG_RUNTIME_DIR", (home.Path() / "runtime").string()}};
    auto run = [&](std::vector<std::string> command) {
        std::vector<std::string> args = asUser;
        args.insert(args.end(), command.begin(), command.end());
        return std::make_unique<e2e::Program>(server, home, args, env, std::vector<std::string>{},
                                              kSetpriv);
    };
    // A session of its own, so whatever it starts can be found and ended.
    auto daemon = run({"setsid", kDaemon, "-no-splash"});
    // However the test ends, nothing of that session outlives it.
    struct Reaper {
        pid_t session;
        ~Reaper() {
            for (pid_t left : LiveInSession(session))
                kill(left, SIGKILL);
        }
    } reaper{daemon->Pid()};
    // Asked to blank as soon as the daemon answers (until then the command fails).
    std::string commandErr;
    const auto activated = [&] {
        auto activate = run({kCommand, "-activate"});
        const auto status = activate->WaitExit(3s);
        commandErr = activate->Stderr();
        if (status == 0) return true;
        std::this_thread::sleep_for(100ms);
        return !daemon->Running();
    };
    ASSERT_TRUE(e2e::WaitUntil(activated, 10s, 0ms)) << commandErr << daemon->Stderr();
    ASSERT_TRUE(daemon->Running()) << daemon->Stderr();

    const auto expected = [&](int x, int y) { return grabDesktop ? pattern.At(x, y) : kBack; };
    std::vector<e2e::Image> grabs;
    int wrong = -1;
    const bool shown = e2e::WaitUntil(
        [&] {
            grabs.push_back(server.GrabScreen());
            if (grabs.size() > 5) grabs.erase(grabs.begin());
            if (grabs.size() < 5) return false;
            wrong = e2e::NeverSeen(grabs, expected, InLabelArea);
            return wrong == 0;
        },
        10s, 100ms);
    const std::string name = std::string("xscreensaver-grab-") + (grabDesktop ? "true" : "false");
    if (!shown && !grabs.empty()) grabs.back().SavePpm(e2e::ArtifactDir() / (name + ".ppm"));
    EXPECT_TRUE(shown) << wrong << " pixels never "
                       << (grabDesktop ? "the desktop's" : "the back colour") << "\n"
                       << daemon->Stderr();
    // Glimtuck drew it: its maker's name is in the corner.
    ASSERT_FALSE(grabs.empty());
    const e2e::Image corner = grabs.back();
    int green = 0;
    for (int y = kHeight - kLabelAreaHeight; y < kHeight; ++y) {
        for (int x = kWidth - kLabelAreaWidth; x < kWidth; ++x) {
            green += e2e::DarkGreen(corner.At(x, y));
        }
    }
    EXPECT_GT(green, 10) << "no maker's name in the corner";
    // Glimtuck runs under the daemon, not instead of it.
    EXPECT_TRUE(daemon->Running()) << daemon->Stderr();

    // The daemon ends its display process and that ends the saver; nothing is left.
    const pid_t session = daemon->Pid();
    daemon->Signal(SIGTERM);
    EXPECT_TRUE(daemon->WaitExit(5s).has_value()) << daemon->Stderr();
    const bool allEnded = e2e::WaitUntil([&] { return LiveInSession(session).empty(); }, 5s);
    EXPECT_TRUE(allEnded) << "processes of the daemon outlived it";
}

INSTANTIATE_TEST_SUITE_P(GrabDesktopImages, XScreenSaverE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "True" : "False"; });
