// When the next frame may come: no more often than the screen refreshes, and with frames taking
// at most a small share of the time, so heavy frames at a 1 ms tick slow the frames, not the
// ticks; and which frames wait for the display server, so their cost includes its share.
#pragma once

#include <algorithm>
#include <cmath>

class FramePacing {
public:
    // Bounds on the refresh rate a screen reports, so a wild value cannot stall or flood frames.
    static constexpr double kMinRefreshHz = 30.0;
    static constexpr double kMaxRefreshHz = 240.0;
    static constexpr int kDefaultPeriodMs = 16;
    static constexpr double kFrameTimeShare = 0.04;
    static constexpr double kCostSmoothing = 0.2;
    static constexpr int kSlowestPeriodMs = 100;
    // Frames come every whole number of refreshes; that number falls again only once the cost's
    // share fits in one refresh fewer by this margin, so a cost that wavers about a boundary,
    // as costs on a busy machine do, keeps one frame rate instead of flipping between two.
    static constexpr double kFallMargin = 0.1;

    // The screen's refresh rate; 0 or below (unknown) keeps the default period.
    void SetRefreshRate(double hz) {
        if (hz <= 0.0) return;
        refreshMs_ = kMillisecondsPerSecond / std::clamp(hz, kMinRefreshHz, kMaxRefreshHz);
        periodMs_ = static_cast<int>(refreshMs_);
        Follow();
    }
    // The shortest time between two frames' starts now.
    int PeriodMs() const {
        return std::min(static_cast<int>(refreshes_ * refreshMs_), kSlowestPeriodMs);
    }
    // How long to wait before the next frame, sinceFrameMs after the last one started.
    int DelayMs(double sinceFrameMs) const {
        const double wait = PeriodMs() - sinceFrameMs;
        return wait > 0.0 ? static_cast<int>(wait) : 0;
    }
    // A frame took this long: the smoothed cost follows.
    void FrameTook(double costMs) {
        costMs_ += kCostSmoothing * (costMs - costMs_);
        Follow();
    }
    double CostMs() const { return costMs_; }
    // Whether frames of this cost come less often than the screen refreshes: below it, a part
    // of a frame's cost left unmeasured leaves the period as it is.
    bool Lengthens(double costMs) const {
        return static_cast<int>(costMs / kFrameTimeShare) > periodMs_;
    }

private:
    static constexpr double kMillisecondsPerSecond = 1000.0;
    // The refreshes between frames follow the smoothed cost: up at once, down with the margin.
    void Follow() {
        const double budgetMs = std::min(costMs_ / kFrameTimeShare, double{kSlowestPeriodMs});
        const int needed = std::max(1, static_cast<int>(std::ceil(budgetMs / refreshMs_ - 1e-9)));
        if (needed > refreshes_ || budgetMs < (1.0 - kFallMargin) * (refreshes_ - 1) * refreshMs_)
            refreshes_ = needed;
    }

    int periodMs_ = kDefaultPeriodMs;  // the refresh, in whole milliseconds
    double refreshMs_ = kMillisecondsPerSecond / 60.0;
    int refreshes_ = 1;
    double costMs_ = 0;
};

// Whether a frame waits until the display server has carried it out. Only a frame timed with
// that wait shows the pacing the server's share, but the wait is a round trip per frame: it is
// kept while that share would space the frames out, and otherwise made once in kSampleFrames
// frames, so a share that grows is noticed.
class ServerWait {
public:
    static constexpr int kSampleFrames = 16;
    // Frames spaced by the pacing come a little after its period (timers run late): a pace this
    // close to what the cost asks for is the pacing's own.
    static constexpr double kPacedShare = 0.8;

    // Whether the frame that started at startMs (a steady clock) waits for the server.
    bool Next(double startMs) {
        sinceFrameMs_ = framed_ ? startMs - startMs_ : 0;
        startMs_ = startMs;
        framed_ = true;
        if (!spacing_ && ++sinceWait_ < kSampleFrames) return false;
        sinceWait_ = 0;
        return true;
    }
    // The frame that waited was carried out by endMs. The waits go on while frames of its cost
    // would come later than the screen refreshes and than the ticks bring them anyway (the
    // time since the frame before started).
    void Took(double endMs, const FramePacing& pacing) {
        const double costMs = endMs - startMs_;
        const double pacedMs = costMs / FramePacing::kFrameTimeShare;
        spacing_ = pacing.Lengthens(costMs) && pacedMs > kPacedShare * sinceFrameMs_;
    }

private:
    bool spacing_ = true;  // until a frame has been timed
    int sinceWait_ = 0;
    bool framed_ = false;
    double startMs_ = 0;  // when the last frame started
    double sinceFrameMs_ = 0;
};
