// When the saver sleeps with the monitors: every one off, in any power-saving state; none known
// keeps it awake; only a change of that is a sleep or a wake.
#include "saver/DisplaySleep.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Power = MonitorPower;
using Change = DisplaySleep::Change;

TEST(DisplaySleep, AsleepOnlyWhileEveryMonitorIsOff) {
    struct Case {
        const char* name;
        std::vector<Power> monitors;
        bool allOff;
    };
    const Case cases[] = {
        {"none known", {}, false},
        {"one on", {Power::On}, false},
        {"standby", {Power::Standby}, true},
        {"suspend", {Power::Suspend}, true},
        {"off", {Power::Off}, true},
        {"every saving state at once", {Power::Off, Power::Standby, Power::Suspend}, true},
        {"one of three still on", {Power::Off, Power::On, Power::Off}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplaySleep::AllOff(c.monitors), c.allOff) << c.name;
    }
}

TEST(DisplaySleep, OnlyAChangeOfAllOffSleepsOrWakes) {
    struct Step {
        std::vector<Power> monitors;
        Change change;
        bool asleep;
    };
    const Step steps[] = {
        {{Power::On}, Change::Same, false},
        {{Power::Standby}, Change::Sleep, true},
        {{Power::Off}, Change::Same, true},  // deeper, still asleep
        {{Power::Off, Power::Off}, Change::Same, true},
        {{Power::Off, Power::On}, Change::Wake, false},
        {{Power::On}, Change::Same, false},
        {{Power::Suspend}, Change::Sleep, true},
        {{}, Change::Wake, false},  // the display can no longer tell
    };
    DisplaySleep sleep;
    EXPECT_FALSE(sleep.Asleep());
    int i = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(sleep.Report(s.monitors), s.change) << "step " << i;
        EXPECT_EQ(sleep.Asleep(), s.asleep) << "step " << i;
        ++i;
    }
    EXPECT_EQ(sleep.Sleeps(), 2);
}

// Where the window system tells no power, a frame left unshown past the bound is an unlit
// monitor; no frame waiting, or one waiting less, says nothing against it.
TEST(DisplaySleep, AFrameLongUnshownIsAMonitorOff) {
    const struct {
        std::optional<double> waitMs;
        Power power;
    } cases[] = {
        {std::nullopt, Power::On},
        {0, Power::On},
        {DisplaySleep::kFrameOverdueMs, Power::On},
        {DisplaySleep::kFrameOverdueMs + 1, Power::Off},
        {1e9, Power::Off},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplaySleep::PowerByFrames(c.waitMs), c.power) << c.waitMs.value_or(-1);
    }
}

}  // namespace
