// The Linux conventions around the switch: --help and --version, XScreenSaver's forms, what a
// screensaver host forbids, and the line for a switch that opens the dialog.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "linux/LinuxStartup.h"

// ConventionFromArguments and LinuxSwitch pick the kind of start from the first argument, which
// must match whole and in its exact case; anything else is reported as not theirs and is no error.
// LinuxSwitch also reads the argument after a window id flag and fails when that names no window.
// RefuseDialogUnderHost works on the mode already chosen and turns the dialog away when a host
// window is named.
TEST(LinuxStartup, ConventionsComeOnlyAsTheWholeFirstArgument) {
    const std::vector<std::pair<std::vector<std::string>, Convention>> cases = {
        {{"--help"}, Convention::Help},       {{"--version"}, Convention::Version},
        {{"--help", "/s"}, Convention::Help}, {{"/s", "--help"}, Convention::None},
        {{"--HELP"}, Convention::None},       {{"--helpme"}, Convention::None},
        {{"-help"}, Convention::Help},        {{"-h"}, Convention::Help},
        {{"-h", "/s"}, Convention::Help},     {{"-H"}, Convention::None},
        {{"-hx"}, Convention::None},          {{}, Convention::None},
    };
    for (const auto& [arguments, convention] : cases) {
        SCOPED_TRACE(ArgumentText(arguments));
        EXPECT_EQ(ConventionFromArguments(arguments), convention);
    }
    // A search backwards from position 0 can match only at the start, so 0 means the text begins
    // this way.
    EXPECT_EQ(UsageText().rfind("Usage: glimtuck", 0), 0u);
}

TEST(LinuxStartup, UnderAHostNoSwitchOpensTheDialog) {
    // Of these rows only Configure with a host window is refused; neither the mode nor the host is
    // enough alone.
    const std::vector<std::tuple<Mode, bool, bool>> cases = {
        // mode, host window named, allowed
        {Mode::Configure, true, false}, {Mode::Run, true, true},  {Mode::Preview, true, true},
        {Mode::Configure, false, true}, {Mode::Run, false, true},
    };
    for (const auto& [mode, hostNamed, allowed] : cases) {
        // Packs mode and flag into one number, so each pair has its own trace: a mode of value 1
        // with a host gives 3.
        SCOPED_TRACE(static_cast<int>(mode) * 2 + hostNamed);
        const Status status = RefuseDialogUnderHost(mode, hostNamed, "-root");
        EXPECT_EQ(status.HasValue(), allowed);
        if (!allowed) {
            // The refusal quotes the switch it was handed, so the user sees which one led to the
            // dialog.
            EXPECT_NE(status.Reason().find("\"-root\""), std::string::npos) << status.Reason();
            EXPECT_EQ(status.Reason().find('\n'), std::string::npos);
        }
    }
}

TEST(LinuxStartup, XScreenSaversFormsComeBeforeTheSwitchTable) {
    struct Case {
        std::vector<std::string> arguments;
        bool isForm;
        RunSurface surface;
        uint32_t windowId;
    };
    const std::vector<Case> cases = {
        {{"-root"}, true, RunSurface::Screen, 0},
        {{"--root"}, true, RunSurface::Screen, 0},
        {{"-root", "/p"}, true, RunSurface::Screen, 0},
        {{"--window-id", "0x2a00007", "--size", "5"}, true, RunSurface::NamedWindow, 0x2a00007},
        {{"-window-id", "4242"}, true, RunSurface::NamedWindow, 4242},
        {{"--window-id", " 0X1F "}, true, RunSurface::NamedWindow, 0x1f},
        {{"--window"}, true, RunSurface::OwnWindow, 0},
        {{"-window"}, true, RunSurface::OwnWindow, 0},
        // Not the whole first argument, or another spelling: the switch table decides.
        {{"/s", "-root"}, false, RunSurface::Screen, 0},
        {{"-ROOT"}, false, RunSurface::Screen, 0},
        {{"--rooted"}, false, RunSurface::Screen, 0},
        {{"--window-id=5"}, false, RunSurface::Screen, 0},
        {{"/s"}, false, RunSurface::Screen, 0},
        {{}, false, RunSurface::Screen, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ArgumentText(c.arguments));
        const auto start = LinuxSwitch(c.arguments);
        ASSERT_TRUE(start) << start.Reason();
        ASSERT_EQ(start->has_value(), c.isForm);
        if (!c.isForm) continue;
        EXPECT_EQ((*start)->mode, Mode::Run);
        EXPECT_EQ((*start)->surface, c.surface);
        EXPECT_EQ((*start)->windowId, c.windowId);
        // The run options begin after the form's own words.
        EXPECT_EQ((*start)->switchWords, c.surface == RunSurface::NamedWindow ? 2u : 1u);
    }
}

TEST(LinuxStartup, AWindowIdThatNamesNoWindowIsRefusedWithTheReason) {
    // The whole message is compared, including the flag as it was typed with one dash or two. A
    // missing id, an empty one, 0, a malformed one and one out of range each have their own
    // wording.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--window-id"}, "--window-id needs the id of an X window"},
        {{"--window-id", ""}, "--window-id \"\" is empty, not an X window id"},
        {{"--window-id", "0"}, "--window-id \"0\" names no window (0 is None)"},
        {{"-window-id", "0x"}, "-window-id \"0x\" is not an X window id"},
        {{"--window-id", "wayland-1"}, "--window-id \"wayland-1\" is not an X window id"},
        {{"--window-id", "0x20000000"},
         "--window-id \"0x20000000\" is out of the range of X window ids"},
    };
    for (const auto& [arguments, reason] : cases) {
        SCOPED_TRACE(ArgumentText(arguments));
        const auto start = LinuxSwitch(arguments);
        ASSERT_FALSE(start);
        EXPECT_EQ(start.Reason(), reason);
    }
}

// A switch that opens the dialog where the saver was perhaps meant says so in one line.
TEST(LinuxStartup, ASwitchThatOpensTheDialogSaysWhichSwitchesRun) {
    const std::vector<std::tuple<Mode, std::string, bool>> cases = {
        // mode, argument text, a notice
        {Mode::Configure, "-s", true},       {Mode::Configure, "--fullscreen", true},
        {Mode::Configure, "-S", true},       {Mode::Configure, "--objects 50", true},
        {Mode::Configure, "", false},        {Mode::Configure, "/c", false},
        {Mode::Configure, "/C:1234", false}, {Mode::Run, "/s", false},
        {Mode::Run, "--root", false},        {Mode::Preview, "/p", false},
    };
    for (const auto& [mode, text, noticed] : cases) {
        SCOPED_TRACE(text);
        const std::optional<std::string> notice = DialogNotice(mode, text);
        ASSERT_EQ(notice.has_value(), noticed);
        if (!noticed) continue;
        EXPECT_EQ(*notice, "\"" + text +
                               "\" is not a run switch (those are /s and --root): opening the "
                               "settings dialog");
    }
}
