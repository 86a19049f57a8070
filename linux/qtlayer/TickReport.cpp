// The benchmark's tick report.
#include "qtlayer/TickReport.h"

#include <sys/resource.h>

#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "saver/SaverForm.h"

namespace {

#ifdef GLIMTUCK_TICK_COUNTER
constexpr bool kCounting = true;
#else
constexpr bool kCounting = false;
#endif
constexpr int kMillisecondsPerSecond = 1000;

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6 +
           static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
}

}  // namespace

void TickReport::Start() {
    if constexpr (!kCounting) return;
    clock_.start();
    startCpu_ = ProcessCpuSeconds();
    std::fprintf(stderr, "glimtuck-bench start\n");
    std::fflush(stderr);
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("GLIMTUCK_BENCH_SECONDS", &ok);
    if (ok && seconds > 0) {
        QTimer::singleShot(seconds * kMillisecondsPerSecond, Qt::PreciseTimer, this,
                           &TickReport::Report);
    }
}

void TickReport::Report() {
    const double seconds = static_cast<double>(clock_.nsecsElapsed()) / 1e9;
    const double cpu = ProcessCpuSeconds() - startCpu_;
    const auto ticks = static_cast<long long>(form_.TickCount());
    std::fprintf(stderr,
                 "glimtuck-bench ticks=%lld seconds=%.3f ticks_per_second=%.1f cpu_seconds=%.3f\n",
                 ticks, seconds, static_cast<double>(ticks) / seconds, cpu);
    std::fflush(stderr);
    form_.Form_Unload();
}
