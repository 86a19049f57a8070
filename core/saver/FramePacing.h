// When the next frame may come: no more often than the screen refreshes, and with frames taking
// at most a small share of the time, so heavy frames at a 1 ms tick slow the frames, not the
// ticks.
#pragma once

#include <algorithm>

class FramePacing {
public:
    // Bounds on the refresh rate a screen reports, so a wild value cannot stall or flood frames.
    static constexpr double kMinRefreshHz = 30.0;
    static constexpr double kMaxRefreshHz = 240.0;
    static constexpr int kDefaultPeriodMs = 16;
    static constexpr double kFrameTimeShare = 0.04;
    static constexpr double kCostSmoothing = 0.2;
    static constexpr int kSlowestPeriodMs = 100;

    // The screen's refresh rate; 0 or below (unknown) keeps the default period.
    void SetRefreshRate(double hz) {
        if (hz <= 0.0) return;
        periodMs_ =
            static_cast<int>(kMillisecondsPerSecond / std::clamp(hz, kMinRefreshHz, kMaxRefreshHz));
    }
    // The shortest time between two frames' starts now.
    int PeriodMs() const {
        const double budgetMs = costMs_ / kFrameTimeShare;
        return std::min(std::max(periodMs_, static_cast<int>(budgetMs)), kSlowestPeriodMs);
    }
    // How long to wait before the next frame, sinceFrameMs after the last one started.
    int DelayMs(double sinceFrameMs) const {
        const double wait = PeriodMs() - sinceFrameMs;
        return wait > 0.0 ? static_cast<int>(wait) : 0;
    }
    // A frame took this long: the smoothed cost follows.
    void FrameTook(double costMs) { costMs_ += kCostSmoothing * (costMs - costMs_); }
    double CostMs() const { return costMs_; }

private:
    static constexpr double kMillisecondsPerSecond = 1000.0;
    int periodMs_ = kDefaultPeriodMs;
    double costMs_ = 0;
};
