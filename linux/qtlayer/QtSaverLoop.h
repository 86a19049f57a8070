// The saver form's loop on Qt, for both Linux savers: precise timers for the tick and the next
// frame, Qt's event queue, a steady clock, the screen's refresh rate, and the monitors' power
// asked for where the display announces no changes of it.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "ports/SaverLoop.h"
#include "saver/DisplaySleep.h"

class SaverForm;

class QtSaverLoop final : public SaverLoop {
public:
    struct Platform {
        // Run before Qt's events are processed (a socket Qt does not read itself); may be empty.
        std::function<void()> dispatch;
        // The refresh rate frames are paced to; empty: the primary screen's, as Qt knows it.
        std::function<double()> refreshRateHz;
    };

    // form is the one the timers call; it may still be under construction here.
    explicit QtSaverLoop(SaverForm& form, Platform platform = {});

    void StartTimer(int intervalMs) override;
    void StopTimer() override { timer1_.stop(); }
    void RequestFrame(int delayMs) override;
    void ProcessPendingEvents() override;
    double MonotonicMs() const override;
    double RefreshRateHz() const override;

    // For a display that announces no changes of the monitors' power: it is asked every
    // DisplaySleep::kPollIntervalMs from the first tick timer on and told to the form.
    void AskMonitorPower(std::function<std::vector<MonitorPower>()> ask) {
        monitorPower_ = std::move(ask);
    }

    // The program ends: no frame is drawn after this.
    void StopFrames() {
        frameTimer_.stop();
        frameNow_ = false;
        powerPoll_.stop();
    }
    const QTimer& Timer1() const { return timer1_; }
    const QTimer& PowerPoll() const { return powerPoll_; }

private:
    Platform platform_;
    QTimer timer1_;
    QTimer frameTimer_;
    std::function<std::vector<MonitorPower>()> monitorPower_;
    QTimer powerPoll_;  // goes on while the tick timer sleeps
    QElapsedTimer clock_;
    bool inTick_ = false;
    bool frameNow_ = false;  // a frame the tick asked for at once
};
