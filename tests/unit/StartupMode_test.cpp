// The switch, the mode it selects, and the tick interval at its extremes.
#include <gtest/gtest.h>

#include "app/PackedColour.h"
#include "app/StartupMode.h"

TEST(StartupMode, SwitchTable) {
    const std::vector<std::pair<std::string, Mode>> cases = {{"/s", Mode::Run},
                                                             {"/S", Mode::Run},
                                                             {"/s 1234", Mode::Run},
                                                             {"/saver", Mode::Run},
                                                             {"/p", Mode::Preview},
                                                             {"/P 1234", Mode::Preview},
                                                             {"/p1", Mode::Preview},
                                                             {"/c", Mode::Configure},
                                                             {"/c:1234", Mode::Configure},
                                                             {"/C 5", Mode::Configure},
                                                             {"/a", Mode::Configure},
                                                             {"-s", Mode::Configure},
                                                             {"/", Mode::Configure},
                                                             {"", Mode::Configure},
                                                             {" /s", Mode::Configure},
                                                             {"s/", Mode::Configure},
                                                             {"\xc3\xa9", Mode::Configure}};
    for (const auto& [text, mode] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ModeFromSwitch(TakeSwitch(text)), mode);
    }
}

TEST(StartupMode, ArgumentTextJoinsWithSingleBlanks) {
    EXPECT_EQ(ArgumentText({}), "");
    EXPECT_EQ(ArgumentText({"/p", "1234"}), "/p 1234");
    EXPECT_EQ(ModeFromSwitch(TakeSwitch(ArgumentText({"/P", "1234"}))), Mode::Preview);
    EXPECT_EQ(TakeSwitch("/S"), "/s");
    EXPECT_EQ(TakeSwitch("X"), "x");
}

TEST(StartupMode, TickIntervalAtItsExtremes) {
    EXPECT_EQ(TickInterval(950), 51);
    EXPECT_EQ(TickInterval(1), 1000);
    EXPECT_EQ(TickInterval(1000), 1);
    EXPECT_EQ(TickInterval(1001), 0);
    EXPECT_LT(TickInterval(32767), 0);
    // No 16-bit wrap: -32768 gives a long interval, not a negative one.
    EXPECT_EQ(TickInterval(-32768), 33769);
    EXPECT_EQ(TickInterval(-31767), 32768);
}

TEST(PackedColour, ClampsComponents) {
    EXPECT_EQ(PackColour(128, 0, 0), 128);
    EXPECT_EQ(PackColour(300, 0, 0), 255);
    EXPECT_EQ(PackColour(1, 2, 3), 1 | 2 << 8 | 3 << 16);
    EXPECT_EQ(PackColour(-5, 256, 32767), 0 | 255 << 8 | 255 << 16);
}

TEST(StartupMode, ConventionsComeOnlyAsTheWholeFirstArgument) {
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
    EXPECT_EQ(UsageText().rfind("Usage: glimtuck", 0), 0u);
}

TEST(StartupMode, UnderAHostNoSwitchOpensTheDialog) {
    const std::vector<std::tuple<Mode, bool, bool>> cases = {
        // mode, host window named, allowed
        {Mode::Configure, true, false}, {Mode::Run, true, true},  {Mode::Preview, true, true},
        {Mode::Configure, false, true}, {Mode::Run, false, true},
    };
    for (const auto& [mode, hostNamed, allowed] : cases) {
        SCOPED_TRACE(static_cast<int>(mode) * 2 + hostNamed);
        const Status status = RefuseDialogUnderHost(mode, hostNamed, "-root");
        EXPECT_EQ(status.HasValue(), allowed);
        if (!allowed) {
            EXPECT_NE(status.Reason().find("\"-root\""), std::string::npos) << status.Reason();
            EXPECT_EQ(status.Reason().find('\n'), std::string::npos);
        }
    }
}

TEST(StartupMode, XScreenSaversFormsComeBeforeTheSwitchTable) {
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
        {{"--window-id", "0x2a00007"}, true, RunSurface::NamedWindow, 0x2a00007},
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
    }
}

TEST(StartupMode, AWindowIdThatNamesNoWindowIsRefusedWithTheReason) {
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
