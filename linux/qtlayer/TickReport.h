// The whole-process benchmark's report: in builds that count ticks (GLIMTUCK_TICK_COUNTER) and
// in the test builds, the ticks and the CPU time from the end of the run path, and the frames
// with what they cost in pixels where the saver counts them, printed after
// GLIMTUCK_BENCH_SECONDS, then the normal unload. Without that variable, or in a build that
// ships, it does nothing.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <functional>

#include "qtlayer/FrameFigures.h"

class SaverForm;

class TickReport : public QObject {
    Q_OBJECT

public:
    explicit TickReport(SaverForm& form) : form_(form) {}
    // Where the frames' figures come from; none reports ticks alone.
    void SetFrameFigures(std::function<FrameFigures()> figures) { figures_ = std::move(figures); }
    // The run path has ended: counting starts now.
    void Start();

private:
    void Report();
    // Says when the saver falls asleep with the monitors or wakes, with the ticks so far.
    void WatchSleep();

    SaverForm& form_;
    std::function<FrameFigures()> figures_;
    FrameFigures startFigures_;
    QElapsedTimer clock_;
    double startCpu_ = 0;
    bool asleep_ = false;
};
