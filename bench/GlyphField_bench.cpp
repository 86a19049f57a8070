// The animation tick of 200 glyphs: the real random source, with the real clock and with a
// clock that costs nothing.
#include <benchmark/benchmark.h>

#include "BenchField.h"

namespace {

// A 40-point label at 96 DPI: about 45 x 62 pixels.
class FixedMeasure final : public GlyphMeasure {
public:
    TwipsSize Measure(uint8_t, int16_t) override { return {45 * 15.0f, 62 * 15.0f}; }
};

class FixedClock final : public DayClock {
public:
    float SecondsSinceMidnight() override { return 45000.0f; }
};

template <typename ClockType>
void Tick200(benchmark::State& state) {
    Variables variables;
    variables.SaverSettings = BenchSettings(200, 40);
    BenchScreen screen;
    FixedMeasure measure;
    SystemRandom random;
    ClockType clock;
    GlyphField field(variables, screen, measure, random, clock, [](const std::string&) {});
    field.SetUp();
    for (auto _ : state) {
        field.Tick();
        benchmark::DoNotOptimize(field.Label1().data());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}

void BM_Tick200Glyphs(benchmark::State& state) {
    Tick200<SystemDayClock>(state);
}
void BM_Tick200GlyphsFreeClock(benchmark::State& state) {
    Tick200<FixedClock>(state);
}

void BM_DayClockRead(benchmark::State& state) {
    SystemDayClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(clock.SecondsSinceMidnight());
}

}  // namespace

BENCHMARK(BM_Tick200Glyphs);
BENCHMARK(BM_Tick200GlyphsFreeClock);
BENCHMARK(BM_DayClockRead);
BENCHMARK_MAIN();
