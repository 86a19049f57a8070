// The real random source and time-of-day clock, on the standard library.
#pragma once

#include <chrono>
#include <cstdint>

#include "ports/RandomSource.h"

// SplitMix64: small state, full period, and a reseed that mixes instead of replacing.
class SystemRandom final : public RandomSource {
public:
    explicit SystemRandom(uint64_t seed = 0) : state_(seed) {}
    float Rnd() override;
    void Randomize() override;
    void Randomize(float number) override;

private:
    uint64_t Next();
    uint64_t state_;
};

// Local midnight is worked out once a minute; each read is one clock query and a subtraction.
class SystemDayClock final : public DayClock {
public:
    float SecondsSinceMidnight() override;

private:
    using Clock = std::chrono::system_clock;
    void Recompute(Clock::time_point now);
    Clock::time_point midnight_{};
    Clock::time_point recheckAt_{};
};
