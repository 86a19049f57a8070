// A waitable timer with real 1 ms resolution for the message loop: the high-resolution kind
// where the system has it, else the plain kind under a 1 ms system timer period.
#pragma once

#include <windows.h>

#include "win32/platform/UniqueHandle.h"

class TickTimer {
public:
    TickTimer();

    // Signals every periodMs from now on (0: once, after delayMs).
    void Start(int delayMs, int periodMs);
    void Stop();
    // None when the system could make no timer.
    HANDLE Handle() const { return timer_.get(); }
    bool HighResolution() const { return highResolution_; }

private:
    UniqueKernelHandle timer_;
    bool highResolution_ = false;
};

// Holds the system timer period at 1 ms while it lives.
class MillisecondPeriod {
public:
    MillisecondPeriod();
    ~MillisecondPeriod();
    MillisecondPeriod(const MillisecondPeriod&) = delete;
    MillisecondPeriod& operator=(const MillisecondPeriod&) = delete;

private:
    bool held_ = false;
};
