// Frame pacing: the refresh-rate bounds, the time share frames may take in whole refreshes, the
// smoothing, the margin before frames come faster again and the slowest pace; which frames wait
// for the display server.
#include "saver/FramePacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FramePacing, ThePeriodFollowsTheRefreshRateWithinBounds) {
    struct Case {
        double hz;
        int periodMs;
    };
    for (const Case& c : {Case{0, 16}, Case{-5, 16}, Case{10, 33}, Case{30, 33}, Case{60, 16},
                          Case{144, 6}, Case{240, 4}, Case{1000, 4}}) {
        FramePacing pacing;
        pacing.SetRefreshRate(c.hz);
        EXPECT_EQ(pacing.PeriodMs(), c.periodMs) << c.hz;
    }
}

TEST(FramePacing, CostlyFramesComeLessOftenDownToTheSlowestPace) {
    struct Case {
        std::vector<double> costsMs;
        double costMs;  // smoothed
        int periodMs;
    };
    // At 60 Hz: 50 ms is three refreshes, 90 ms asks for six (100 ms), 40 ms for three.
    for (const Case& c : {Case{{}, 0, 16}, Case{{0.5}, 0.1, 16}, Case{{10}, 2, 50},
                          Case{{10, 10}, 3.6, 100}, Case{{100}, 20, 100}, Case{{10, 0}, 1.6, 50}}) {
        FramePacing pacing;
        pacing.SetRefreshRate(60);
        for (const double cost : c.costsMs)
            pacing.FrameTook(cost);
        EXPECT_NEAR(pacing.CostMs(), c.costMs, 1e-9);
        EXPECT_EQ(pacing.PeriodMs(), c.periodMs) << c.costMs;
    }
}

TEST(FramePacing, ACostWaveringAboutARefreshBoundaryKeepsOneRate) {
    FramePacing pacing;
    pacing.SetRefreshRate(60);
    const auto settle = [&](double costMs) {
        for (int i = 0; i < 100; ++i)
            pacing.FrameTook(costMs);
        return pacing.PeriodMs();
    };
    // 1.4 ms asks for 35 ms: three refreshes. Costs about the two-refresh boundary (33.3 ms,
    // 1.33 ms) stay there until they fit in two by the margin (30 ms, 1.2 ms).
    EXPECT_EQ(settle(1.4), 50);
    EXPECT_EQ(settle(1.3), 50);
    EXPECT_EQ(settle(1.25), 50);
    EXPECT_EQ(settle(1.15), 33);
    // Up again at once, as soon as the share outgrows two refreshes.
    EXPECT_EQ(settle(1.3), 33);
    EXPECT_EQ(settle(1.36), 50);
}

TEST(FramePacing, TheDelayIsWhatIsLeftOfThePeriodNeverBelowZero) {
    struct Case {
        double sinceMs;
        int delayMs;
    };
    for (const Case& c : {Case{0, 16}, Case{5, 11}, Case{15.5, 0}, Case{16, 0}, Case{400, 0}}) {
        FramePacing pacing;
        EXPECT_EQ(pacing.DelayMs(c.sinceMs), c.delayMs) << c.sinceMs;
    }
}

TEST(FramePacing, ACostLengthensThePeriodOnceItsShareOutgrowsTheRefresh) {
    struct Case {
        double hz;
        double costMs;
        bool lengthens;
    };
    for (const Case& c :
         {Case{60, 0, false}, Case{60, 0.6, false}, Case{60, 0.7, true}, Case{240, 0.15, false},
          Case{240, 0.25, true}, Case{30, 1.3, false}, Case{30, 1.4, true}}) {
        FramePacing pacing;
        pacing.SetRefreshRate(c.hz);
        const int refreshMs = pacing.PeriodMs();
        EXPECT_EQ(pacing.Lengthens(c.costMs), c.lengthens) << c.hz << " Hz, " << c.costMs;
        for (int i = 0; i < 60; ++i)
            pacing.FrameTook(c.costMs);
        EXPECT_EQ(pacing.PeriodMs() > refreshMs, c.lengthens)
            << "frames of that cost: " << c.hz << " Hz, " << c.costMs;
    }
}

// Frames every intervalMs, each costing costMs when it waits for the server: which ones wait.
std::vector<bool> Waits(ServerWait& wait, const FramePacing& pacing, int frames, double intervalMs,
                        double costMs, double& clockMs) {
    std::vector<bool> waited;
    for (int i = 0; i < frames; ++i) {
        const bool waits = wait.Next(clockMs);
        if (waits) wait.Took(clockMs + costMs, pacing);
        waited.push_back(waits);
        clockMs += intervalMs;
    }
    return waited;
}

// n frames, those at the given places waiting.
std::vector<bool> Waiting(int n, const std::vector<int>& at) {
    std::vector<bool> waits(static_cast<size_t>(n), false);
    for (const int i : at)
        waits[static_cast<size_t>(i)] = true;
    return waits;
}

TEST(ServerWait, FramesWaitOnlyWhileTheServersShareWouldSpaceThemOut) {
    FramePacing pacing;
    pacing.SetRefreshRate(60);
    constexpr int kSample = ServerWait::kSampleFrames;
    static_assert(kSample == 16, "the cases below count in samples of 16");
    std::vector<int> all;
    for (int i = 0; i < 40; ++i)
        all.push_back(i);
    struct Case {
        const char* name;
        double intervalMs;
        double costMs;
        std::vector<bool> waits;
    };
    const std::vector<Case> cases = {
        {"light frames at the refresh: one in a sample", 16, 0.3, Waiting(48, {0, 16, 32})},
        {"heavy frames at the refresh: every one", 16, 2.0, Waiting(40, all)},
        {"heavy frames the pacing spaces out: every one", 52, 2.0, Waiting(40, all)},
        // 0.8 ms asks for 20 ms between frames; the ticks bring one every 51 ms anyway. The
        // first frame has none before it to tell.
        {"a share the slower ticks hide: one in a sample", 51, 0.8, Waiting(40, {0, 1, 17, 33})},
        {"the same share at the refresh: every one", 16, 0.8, Waiting(40, all)},
    };
    for (const Case& c : cases) {
        ServerWait wait;
        double clockMs = 1000;
        EXPECT_EQ(
            Waits(wait, pacing, static_cast<int>(c.waits.size()), c.intervalMs, c.costMs, clockMs),
            c.waits)
            << c.name;
    }

    // A share that grows is noticed at the next sample and waited for from then on; once it
    // shrinks, the samples are back.
    ServerWait wait;
    double clockMs = 0;
    EXPECT_EQ(Waits(wait, pacing, 8, 16, 0.2, clockMs), Waiting(8, {0}));
    std::vector<int> fromSample;
    for (int i = 8; i < 20; ++i)
        fromSample.push_back(i);
    EXPECT_EQ(Waits(wait, pacing, 20, 16, 3.0, clockMs), Waiting(20, fromSample));
    EXPECT_EQ(Waits(wait, pacing, 17, 16, 0.2, clockMs), Waiting(17, {0, 16}));
}

}  // namespace
