// The saver's event loop on Win32: waitable timers for the tick and the next frame, the window
// messages between them, and the clocks the frame pacing reads. Frames come first, so a tick
// that takes its whole period cannot starve them; one due at once comes before the next wait.
#pragma once

#include <windows.h>

#include "app/Outcome.h"
#include "ports/SaverLoop.h"
#include "win32/saver/TickReport.h"
#include "win32/saver/TickTimer.h"

class SaverForm;

class MessageLoop final : public SaverLoop {
public:
    // With countTicks, the benchmark's report counts the ticks.
    explicit MessageLoop(bool countTicks);

    // The reason when the system gave no timers.
    Status Ready() const;
    // The form whose handlers the timers and a quit message call; given before any event.
    void Serve(SaverForm& form) { form_ = &form; }

    // Handles the events until End; the status End was given.
    int Run();
    // No further event is handled.
    void End(int status);

    void StartTimer(int intervalMs) override;
    void StopTimer() override;
    void RequestFrame(int delayMs) override;
    void ProcessPendingEvents() override;
    double MonotonicMs() const override;
    double RefreshRateHz() const override;

private:
    SaverForm& Form() const;

    LARGE_INTEGER frequency_{};
    MillisecondPeriod period_;
    TickTimer tick_;
    TickTimer frame_;
    TickReport report_;
    SaverForm* form_ = nullptr;
    bool frameNow_ = false;  // a frame asked for without delay, made before the next wait
    bool ended_ = false;
    int status_ = 0;
};
