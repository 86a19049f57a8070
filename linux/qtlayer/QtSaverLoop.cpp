// The saver form's loop on Qt's timers and event queue.
#include "qtlayer/QtSaverLoop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <utility>

#include "saver/SaverForm.h"

QtSaverLoop::QtSaverLoop(SaverForm& form, Platform platform) : platform_(std::move(platform)) {
    // A coarse timer may be 5 % off the interval the form asks for.
    timer1_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer1_, &QTimer::timeout, [this, &form] {
        inTick_ = true;
        form.Timer1_Timer();
        inTick_ = false;
        // A frame due at once follows its tick before the loop waits again: no timer to set,
        // no pass of the loop of its own.
        if (!frameNow_) return;
        frameNow_ = false;
        form.Frame();
    });
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frameTimer_, &QTimer::timeout, [&form] { form.Frame(); });
    // A coarse timer: the system may fold its wake into others'.
    powerPoll_.setInterval(DisplaySleep::kPollIntervalMs);
    QObject::connect(&powerPoll_, &QTimer::timeout,
                     [this, &form] { form.MonitorPowerReported(monitorPower_()); });
    clock_.start();
}

void QtSaverLoop::StartTimer(int intervalMs) {
    timer1_.start(intervalMs);
    // The tick timer is stopped while the monitors are off; the asking goes on to wake it.
    if (monitorPower_ && !powerPoll_.isActive()) powerPoll_.start();
}

void QtSaverLoop::RequestFrame(int delayMs) {
    if (delayMs <= 0 && inTick_) {
        frameNow_ = true;
        return;
    }
    frameTimer_.start(delayMs);
}

void QtSaverLoop::ProcessPendingEvents() {
    if (platform_.dispatch) platform_.dispatch();
    QCoreApplication::processEvents();
}

double QtSaverLoop::MonotonicMs() const {
    return static_cast<double>(clock_.nsecsElapsed()) / 1e6;
}

double QtSaverLoop::RefreshRateHz() const {
    if (platform_.refreshRateHz) return platform_.refreshRateHz();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->refreshRate() : 0.0;
}
