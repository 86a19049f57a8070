// The real random source and time-of-day clock.
#include "system/SystemRandom.h"

#include <time.h>
#include <bit>
#include <ctime>

namespace {

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ULL;
constexpr int kMantissaBits = 24;
constexpr float kUnit = 1.0f / float(1u << kMantissaBits);
constexpr auto kRecheck = std::chrono::minutes(1);
constexpr auto kDay = std::chrono::hours(24);

uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The coarse clock costs a few nanoseconds; its few milliseconds of resolution are finer than a
// float holding the seconds of a day can show.
std::chrono::system_clock::time_point Now() {
#ifdef CLOCK_REALTIME_COARSE
    timespec ts{};
    if (clock_gettime(CLOCK_REALTIME_COARSE, &ts) == 0) {
        return std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec)));
    }
#endif
    return std::chrono::system_clock::now();
}

// The broken-down local time of t; false when there is none.
bool LocalTime(std::time_t t, std::tm& local) {
#ifdef _WIN32
    return localtime_s(&local, &t) == 0;
#else
    return localtime_r(&t, &local) != nullptr;
#endif
}

}  // namespace

uint64_t SystemRandom::Next() {
    return Mix(state_ += kGolden);
}

float SystemRandom::Rnd() {
    return float(Next() >> (64 - kMantissaBits)) * kUnit;
}

void SystemRandom::Randomize() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    state_ = Mix(state_ ^ Mix(static_cast<uint64_t>(ticks)));
}

void SystemRandom::Randomize(float number) {
    state_ = Mix(state_ + kGolden * (uint64_t{std::bit_cast<uint32_t>(number)} | 1));
}

void SystemDayClock::Recompute(Clock::time_point now) {
    const std::time_t t = Clock::to_time_t(now);
    std::tm local{};
    if (!LocalTime(t, local)) {
        // No local time: count from midnight UTC.
        midnight_ = std::chrono::floor<std::chrono::days>(now);
    } else {
        const auto sinceMidnight = std::chrono::hours(local.tm_hour) +
                                   std::chrono::minutes(local.tm_min) +
                                   std::chrono::seconds(local.tm_sec);
        midnight_ = std::chrono::floor<std::chrono::seconds>(now) - sinceMidnight;
    }
    recheckAt_ = now + kRecheck;
}

float SystemDayClock::SecondsSinceMidnight() {
    const auto now = Now();
    if (now >= recheckAt_ || now < midnight_) Recompute(now);
    auto since = now - midnight_;
    if (since >= kDay) since -= kDay;
    return std::chrono::duration<float>(since).count();
}
