// The benchmark's tick report.
#include "qtlayer/TickReport.h"

#include <sys/resource.h>

#include <QAbstractEventDispatcher>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "saver/SaverForm.h"

namespace {

#if defined(GLIMTUCK_TICK_COUNTER) || defined(GLIMTUCK_TEST_BUILD)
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
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("GLIMTUCK_BENCH_SECONDS", &ok);
    if (!ok || seconds <= 0) return;
    clock_.start();
    startCpu_ = ProcessCpuSeconds();
    if (figures_) startFigures_ = figures_();
    std::fprintf(stderr, "glimtuck-bench start\n");
    std::fflush(stderr);
    QTimer::singleShot(seconds * kMillisecondsPerSecond, Qt::PreciseTimer, this,
                       &TickReport::Report);
    // Whether the saver sleeps is looked at each time the loop is about to wait: at once after
    // whatever changed it, and with no wake of the measured process's own.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TickReport::WatchSleep);
}

void TickReport::WatchSleep() {
    if (form_.Asleep() == asleep_) return;
    asleep_ = form_.Asleep();
    std::fprintf(stderr, "glimtuck-bench %s ticks=%lld\n", asleep_ ? "asleep" : "awake",
                 static_cast<long long>(form_.TickCount()));
    std::fflush(stderr);
}

void TickReport::Report() {
    const double seconds = static_cast<double>(clock_.nsecsElapsed()) / 1e9;
    const double cpu = ProcessCpuSeconds() - startCpu_;
    const auto ticks = static_cast<long long>(form_.TickCount());
    std::fprintf(stderr,
                 "glimtuck-bench ticks=%lld seconds=%.3f ticks_per_second=%.1f cpu_seconds=%.3f "
                 "frame_cost_ms=%.3f sleeps=%lld",
                 ticks, seconds, static_cast<double>(ticks) / seconds, cpu, form_.Pacing().CostMs(),
                 static_cast<long long>(form_.SleepCount()));
    if (figures_) {
        // From the start of counting: the frames that covered the surfaces first are not in it.
        const FrameFigures now = figures_();
        const auto since = [](int64_t a, int64_t b) { return static_cast<long long>(a - b); };
        const long long frames = since(now.frames, startFigures_.frames);
        std::fprintf(stderr,
                     " frames=%lld frames_per_second=%.1f ink_pixels=%lld composed_pixels=%lld "
                     "copied_pixels=%lld whole_paints=%lld buffer_pixels=%lld",
                     frames, static_cast<double>(frames) / seconds,
                     since(now.inkPixels, startFigures_.inkPixels),
                     since(now.composedPixels, startFigures_.composedPixels),
                     since(now.copiedPixels, startFigures_.copiedPixels),
                     since(now.wholePaints, startFigures_.wholePaints),
                     static_cast<long long>(now.bufferPixels));
    }
    std::fprintf(stderr, "\n");
    std::fflush(stderr);
    form_.Form_Unload();
}
