// A locker always wins: the README's swayidle recipe itself, with the real swayidle and
// swaylock on headless sway and short timeouts, in whatever order the saver and the lock come.
// The lock is on the screen at its time, no saver stays under it or after it, and a saver
// started under the lock is gone within a bound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

#include "WaylandHarness.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using wl::Image;
using wl::Rgb;

namespace {

constexpr Rgb kBack{0, 0, 200};
constexpr Rgb kLockColour{0, 255, 0};
constexpr Rgb kDesktop{0x20, 0x40, 0x60};
// The timeouts the recipe's 300 and 600 seconds become here.
constexpr int kSaverAfterS = 2;
constexpr int kLockAfterS = 4;
// Longer than the test: a timeout that never comes.
constexpr int kNeverS = 600;
// How late the lock may show after its timeout, and how long a saver may last once the lock
// holds the input: the program's start, its wait for the pointer (which the lock keeps) and
// its wait for the keyboard, each with room for a loaded machine.
constexpr auto kLockLate = 5s;
constexpr auto kSaverUnderTheLock = 8s;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The README's line for sway's config, without its "exec".
std::string Recipe() {
    std::istringstream readme(ReadText(GLIMTUCK_README));
    for (std::string line; std::getline(readme, line);)
        if (line.rfind("exec swayidle ", 0) == 0) return line.substr(5);
    return {};
}

// The processes of this program file running in the compositor's session (their environment
// names its runtime folder); ended ones are not counted.
std::vector<pid_t> SessionProcesses(const wl::Compositor& compositor,
                                    const std::filesystem::path& program) {
    const std::string runtime =
        "XDG_RUNTIME_DIR=" + compositor.ClientEnvironment()["XDG_RUNTIME_DIR"];
    std::error_code ignored;
    const std::filesystem::path wanted = std::filesystem::canonical(program, ignored);
    std::vector<pid_t> found;
    // Processes come and go while the folder is read: every step is told its failure.
    std::filesystem::directory_iterator it("/proc", ignored), end;
    for (; it != end; it.increment(ignored)) {
        const std::filesystem::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code failed;
        if (std::filesystem::read_symlink(entry.path() / "exe", failed) != wanted || failed)
            continue;
        std::string variables = ReadText(entry.path() / "environ");
        std::replace(variables.begin(), variables.end(), '\0', '\n');
        if (("\n" + variables).find("\n" + runtime + "\n") == std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string pid, comm, state;
        stat >> pid >> comm >> state;
        if (state != "Z") found.push_back(std::stoi(name));
    }
    return found;
}

// One way the idle daemon and the lock meet.
struct LockCase {
    const char* name;
    int saverAfterS;
    int lockAfterS;  // kNeverS: the lock is run by hand once the saver shows
};

void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.name;
}

class WaylandLock : public wl::SwayTest, public ::testing::WithParamInterface<LockCase> {
protected:
    std::vector<pid_t> Savers() const { return SessionProcesses(*sway, support::ProgramPath()); }
    std::vector<pid_t> Lockers() const { return SessionProcesses(*sway, lockerPath); }
    // The colour at corners of both outputs that neither the saver's template glyph and name
    // nor the lock's indicator cover.
    bool Shows(const Rgb& colour) const {
        const Image screen = wl::Grab(*sway);
        return !screen.Empty() && screen.At(kFirst.width - 1, 0) == colour &&
               screen.At(0, kFirst.height - 1) == colour &&
               screen.At(kSecond.x + kSecond.width - 1, kSecond.height - 1) == colour;
    }
    double Since(Clock::time_point start) const {
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    std::filesystem::path lockerPath;
};

}  // namespace

TEST_P(WaylandLock, TheLockComesOnTimeAndNoSaverStaysUnderItOrAfterIt) {
    const char* tools[] = {"swayidle", "swaylock"};
    for (const char* tool : tools) {
        if (support::RunCommand({"sh", "-c", std::string("command -v ") + tool}, {}) != 0)
            GTEST_SKIP() << tool << " is not installed";
    }
    lockerPath = "/usr/bin/swaylock";
    const LockCase& c = GetParam();

    // The recipe with its timeouts shortened and the lock in a colour of its own.
    std::string recipe = Recipe();
    ASSERT_NE(recipe.find("timeout 300 "), std::string::npos) << "README: " << recipe;
    ASSERT_NE(recipe.find("timeout 600 "), std::string::npos) << "README: " << recipe;
    ASSERT_NE(ReadText(GLIMTUCK_MANUAL).find(std::regex_replace(recipe, std::regex("-"), "\\-")),
              std::string::npos)
        << "the manual page's recipe is not the README's: " << recipe;
    recipe = std::regex_replace(recipe, std::regex("timeout 300 "),
                                "timeout " + std::to_string(c.saverAfterS) + " ");
    recipe = std::regex_replace(recipe, std::regex("timeout 600 "),
                                "timeout " + std::to_string(c.lockAfterS) + " ");
    recipe = std::regex_replace(recipe, std::regex("swaylock -f"), "swaylock -f -c 00ff00");

    config.Write(
        {{"RGBColorR", "0"}, {"RGBColorG", "0"}, {"RGBColorB", "200"}, {"NumberOfObjects", "0"}});
    const std::string folder = std::filesystem::path(support::ProgramPath()).parent_path();
    const char* path = std::getenv("PATH");
    const Clock::time_point start = Clock::now();
    support::ClientProgram idle(
        *sway, config.Path(), {"sh", "-c", "exec " + recipe},
        {{"PATH", folder + ":" + (path != nullptr ? path : "/usr/bin:/bin")}});

    double saverShown = -1, lockShown = -1, saverEnded = -1;
    const bool lockFirst = c.lockAfterS < c.saverAfterS;
    if (!lockFirst) {
        ASSERT_TRUE(support::WaitUntil([&] { return Shows(kBack); }, 15s, 50ms))
            << "the saver never showed\n"
            << idle.Stderr();
        saverShown = Since(start);
        EXPECT_GE(saverShown, c.saverAfterS);
        if (c.lockAfterS == kNeverS) {
            // A lock run by hand (a key binding, loginctl lock-session) while the saver shows.
            support::Environment env = sway->ClientEnvironment();
            env["HOME"] = env["XDG_CONFIG_HOME"] = config.Path().string();
            ASSERT_EQ(support::RunCommand({"swaylock", "-f", "-c", "00ff00"}, env), 0);
        }
    }
    const int lockAt = c.lockAfterS == kNeverS ? 0 : c.lockAfterS;
    const auto lockLimit = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::seconds(lockAt) + kLockLate - (Clock::now() - start));
    EXPECT_TRUE(support::WaitUntil([&] { return Shows(kLockColour); }, lockLimit, 50ms))
        << "the lock did not show in time\n"
        << idle.Stderr();
    lockShown = Since(start);
    EXPECT_GE(lockShown, lockAt);
    if (lockFirst) {
        // The saver comes under the lock and goes again, the lock on the screen all along.
        EXPECT_TRUE(support::WaitUntil([&] { return !Savers().empty(); }, 15s, 20ms));
        saverShown = Since(start);
        bool lockStayed = true;
        EXPECT_TRUE(support::WaitUntil(
            [&] {
                lockStayed = lockStayed && Shows(kLockColour);
                return Savers().empty();
            },
            kSaverUnderTheLock, 20ms))
            << "a saver waits under the lock";
        saverEnded = Since(start);
        EXPECT_TRUE(lockStayed) << "the saver showed over the lock";
    } else {
        EXPECT_TRUE(support::WaitUntil([&] { return Savers().empty(); }, 5s, 20ms))
            << "a saver stays under the lock";
        saverEnded = Since(start);
    }
    EXPECT_TRUE(Shows(kLockColour));

    // Unlocked (SIGUSR1, as no password can be typed here): the desktop, and no saver.
    const std::vector<pid_t> lockers = Lockers();
    ASSERT_FALSE(lockers.empty());
    for (pid_t locker : lockers)
        kill(locker, SIGUSR1);
    EXPECT_TRUE(support::WaitUntil([&] { return Lockers().empty(); }, 5s));
    EXPECT_TRUE(support::WaitUntil([&] { return Shows(kDesktop); }, 5s, 50ms));
    EXPECT_TRUE(Savers().empty());
    std::cout << c.name << ": saver " << saverShown << " s, lock shown " << lockShown
              << " s, saver gone " << saverEnded << " s\n";
}

INSTANTIATE_TEST_SUITE_P(
    Recipe, WaylandLock,
    ::testing::Values(LockCase{"TheLockTimeoutWhileTheSaverShows", kSaverAfterS, kLockAfterS},
                      LockCase{"ALockByHandWhileTheSaverShows", kSaverAfterS, kNeverS},
                      LockCase{"TheSaverTimeoutUnderTheLock", kLockAfterS, kSaverAfterS}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });
