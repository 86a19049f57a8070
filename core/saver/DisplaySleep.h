// Whether the monitors show anything: while every one is powered down (its display's power
// saving: standby, suspend or off) the saver makes no ticks and no frames, and when one comes
// back the field goes on where it stood.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

enum class MonitorPower { On, Standby, Suspend, Off };

class DisplaySleep {
public:
    // How often a display that announces no power changes is asked again: seldom enough that
    // asking wakes the processor less than anything else while asleep.
    static constexpr int kPollIntervalMs = 1000;

    // A window system that tells no power (Wayland) still shows whether a monitor shows its
    // surface: compositors hold back a frame's "shown" while its output is powered down. A frame
    // left unshown this long is on a monitor that shows nothing.
    static constexpr double kFrameOverdueMs = 2000;

    enum class Change { Same, Sleep, Wake };

    // A monitor's power as its surface's last frame tells it: how long that frame has waited to
    // be shown; none when no frame waits, which says nothing against the monitor showing.
    static MonitorPower PowerByFrames(std::optional<double> frameWaitMs);

    // Whether these monitors all show nothing. None known counts as shown: a display that
    // cannot tell never puts the saver to sleep.
    static bool AllOff(std::span<const MonitorPower> monitors);

    // The monitors' power as the display tells it now, as often as it likes: what changes.
    Change Report(std::span<const MonitorPower> monitors);
    bool Asleep() const { return asleep_; }
    // How often the saver went to sleep, for the tick report.
    int64_t Sleeps() const { return sleeps_; }

private:
    bool asleep_ = false;
    int64_t sleeps_ = 0;
};
