// What the saver form asks of the front end's event loop: the tick timer, one frame at a time,
// the events waiting, and the clocks the frame pacing reads.
#pragma once

class SaverLoop {
public:
    virtual ~SaverLoop() = default;

    // Starts the tick timer with this interval (at least 1 ms); each tick calls Timer1_Timer.
    virtual void StartTimer(int intervalMs) = 0;
    virtual void StopTimer() = 0;
    // Calls the form's Frame once, after this many milliseconds.
    virtual void RequestFrame(int delayMs) = 0;
    // Handles the window events that are waiting (input, paints), then returns.
    virtual void ProcessPendingEvents() = 0;
    // A steady clock in milliseconds.
    virtual double MonotonicMs() const = 0;
    // The screen's refresh rate in hertz; 0 when unknown.
    virtual double RefreshRateHz() const = 0;
};
