// The whole-process benchmark's report: in builds that count ticks (GLIMTUCK_TICK_COUNTER), the
// ticks and the CPU time from the end of the run path, printed after GLIMTUCK_BENCH_SECONDS,
// then the normal unload. In every other build it does nothing.
#pragma once

#include <QElapsedTimer>
#include <QObject>

class SaverForm;

class TickReport : public QObject {
    Q_OBJECT

public:
    explicit TickReport(SaverForm& form) : form_(form) {}
    // The run path has ended: counting starts now.
    void Start();

private:
    void Report();

    SaverForm& form_;
    QElapsedTimer clock_;
    double startCpu_ = 0;
};
