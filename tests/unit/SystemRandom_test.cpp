// The real random source and time-of-day clock.
#include "system/SystemRandom.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

// Checks the random source by the grid and average of its values and by how reseeding changes its
// sequence, then compares the day clock with the C library's local time. Draw advances the
// generator it is given, so two generators give equal results only after the same seed, reseeds
// and number of draws, in the same order.
std::vector<float> Draw(SystemRandom& random, int n) {
    std::vector<float> values;
    for (int i = 0; i < n; ++i)
        values.push_back(random.Rnd());
    return values;
}

TEST(SystemRandom, ValuesAreMultiplesOfTwoToTheMinus24InZeroToOne) {
    SystemRandom random(7);
    double sum = 0;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        const float r = random.Rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        // The scaling by 2 to the 24th is exact in double, so a value off that grid keeps a
        // fraction and fails the floor comparison.
        const double k = double(r) * 16777216.0;
        ASSERT_EQ(k, std::floor(k));
        sum += r;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(SystemRandom, AReseedFoldsTheNumberInSoEqualNumbersStillGiveNewDraws) {
    SystemRandom a(1), b(1);
    EXPECT_EQ(Draw(a, 5), Draw(b, 5));
    a.Randomize(100.5f);
    const auto first = Draw(a, 2);
    a.Randomize(100.5f);
    const auto second = Draw(a, 2);
    EXPECT_NE(first, second);
    // The same history gives the same draws: the state decides, nothing hidden.
    b.Randomize(100.5f);
    EXPECT_EQ(Draw(b, 2), first);
    a.Randomize();
    b.Randomize();
    EXPECT_NE(Draw(a, 4), Draw(b, 4));
}

TEST(SystemDayClock, GivesSecondsSinceLocalMidnight) {
    SystemDayClock clock;
    const std::time_t t = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    ASSERT_EQ(localtime_s(&local, &t), 0);
#else
    ASSERT_NE(localtime_r(&t, &local), nullptr);
#endif
    const double expected = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    const float seconds = clock.SecondsSinceMidnight();
    EXPECT_GE(seconds, 0.0f);
    EXPECT_LT(seconds, 86400.0f);
    // Allow for a midnight between the two reads.
    const double diff = std::fabs(seconds - expected);
    // Across midnight, an expected 86399 against a reading of 0.5 differs by 86398.5, which the
    // second condition accepts.
    EXPECT_TRUE(diff < 2.0 || diff > 86398.0) << seconds << " vs " << expected;
    EXPECT_GE(clock.SecondsSinceMidnight() + 1.0f, seconds);
}

}  // namespace
