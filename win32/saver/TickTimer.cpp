// The tick timer and the 1 ms system timer period.
#include "win32/saver/TickTimer.h"

#include <timeapi.h>

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr DWORD CREATE_WAITABLE_TIMER_HIGH_RESOLUTION = 0x00000002;
#endif
// Due times are in units of 100 ns, negative for "from now".
constexpr LONGLONG kUnitsPerMs = 10000;

}  // namespace

TickTimer::TickTimer()
    // Synchronization timers reset when a wait returns, so a late tick is not counted twice.
    : timer_(CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                    TIMER_ALL_ACCESS)),
      highResolution_(timer_ != nullptr) {
    if (timer_ == nullptr)
        timer_.reset(CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
}

void TickTimer::Start(int delayMs, int periodMs) {
    if (timer_ == nullptr) return;
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(delayMs) * kUnitsPerMs;
    SetWaitableTimer(timer_.get(), &due, periodMs, nullptr, nullptr, FALSE);
}

void TickTimer::Stop() {
    if (timer_ != nullptr) CancelWaitableTimer(timer_.get());
}

MillisecondPeriod::MillisecondPeriod() : held_(timeBeginPeriod(1) == TIMERR_NOERROR) {}

MillisecondPeriod::~MillisecondPeriod() {
    if (held_) timeEndPeriod(1);
}
