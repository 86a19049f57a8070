// Whether the monitors show anything: while every one is powered down (its display's power
// saving: standby, suspend or off) the saver makes no ticks and no frames, and when one comes
// back the field goes on where it stood.
#pragma once

#include <span>

enum class MonitorPower { On, Standby, Suspend, Off };

class DisplaySleep {
public:
    // How often a display that announces no power changes is asked again: seldom enough that
    // asking wakes the processor less than anything else while asleep.
    static constexpr int kPollIntervalMs = 1000;

    enum class Change { Same, Sleep, Wake };

    // Whether these monitors all show nothing. None known counts as shown: a display that
    // cannot tell never puts the saver to sleep.
    static bool AllOff(std::span<const MonitorPower> monitors);

    // The monitors' power as the display tells it now, as often as it likes: what changes.
    Change Report(std::span<const MonitorPower> monitors);
    bool Asleep() const { return asleep_; }

private:
    bool asleep_ = false;
};
