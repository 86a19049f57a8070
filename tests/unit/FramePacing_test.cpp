// Frame pacing: the refresh-rate bounds, the time share frames may take, the smoothing and the
// slowest pace.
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
    for (const Case& c : {Case{{}, 0, 16}, Case{{0.5}, 0.1, 16}, Case{{10}, 2, 50},
                          Case{{10, 10}, 3.6, 90}, Case{{100}, 20, 100}, Case{{10, 0}, 1.6, 40}}) {
        FramePacing pacing;
        pacing.SetRefreshRate(60);
        for (const double cost : c.costsMs)
            pacing.FrameTook(cost);
        EXPECT_NEAR(pacing.CostMs(), c.costMs, 1e-9);
        EXPECT_EQ(pacing.PeriodMs(), c.periodMs) << c.costMs;
    }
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

}  // namespace
