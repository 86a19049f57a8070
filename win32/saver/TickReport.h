// The whole-process benchmark's report: how many ticks the saver ran and at what rate, printed
// after GLIMTUCK_BENCH_SECONDS, then the normal unload. The benchmark build counts; in every
// other build each call returns at once and reads no clock.
#pragma once

#include <windows.h>

#include <optional>

#include "ports/SaverLoop.h"
#include "win32/saver/TickTimer.h"

class SaverForm;

class TickReport {
public:
    // clock is read only when counting.
    TickReport(const SaverLoop& clock, bool counting);

    // The events begin: counting starts, and the report falls due GLIMTUCK_BENCH_SECONDS later.
    void Start();
    // Signalled when the report is due; none when it never is.
    HANDLE Due() const { return due_ ? due_->Handle() : nullptr; }

    // Writes the line to standard error: the ticks and their rate, the kind of timer and what a
    // frame costs.
    void Report(const SaverForm& form, bool highResolution) const;

private:
    const SaverLoop& clock_;
    bool counting_;
    double startMs_ = 0;
    std::optional<TickTimer> due_;
};
