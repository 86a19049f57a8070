// When the saver sleeps with the monitors.
#include "saver/DisplaySleep.h"

#include <algorithm>

bool DisplaySleep::AllOff(std::span<const MonitorPower> monitors) {
    return !monitors.empty() && std::ranges::none_of(monitors, [](MonitorPower power) {
        return power == MonitorPower::On;
    });
}

MonitorPower DisplaySleep::PowerByFrames(std::optional<double> frameWaitMs) {
    return frameWaitMs && *frameWaitMs > kFrameOverdueMs ? MonitorPower::Off : MonitorPower::On;
}

DisplaySleep::Change DisplaySleep::Report(std::span<const MonitorPower> monitors) {
    const bool off = AllOff(monitors);
    if (off == asleep_) return Change::Same;
    asleep_ = off;
    if (off) ++sleeps_;
    return off ? Change::Sleep : Change::Wake;
}
