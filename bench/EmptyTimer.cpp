// The yardstick for the saver's tick rate: an empty 1 ms precise timer in a Qt event loop on the
// same display. Prints its ticks per second and CPU time after the given number of seconds.
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kIntervalMs = 1;
constexpr int kDefaultSeconds = 10;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultSeconds;
    long long ticks = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(kIntervalMs);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });

    QElapsedTimer clock;
    const double startCpu = CpuSeconds();
    std::fprintf(stderr, "glimtuck-bench start\n");
    std::fflush(stderr);
    clock.start();
    timer.start();
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, [&] {
        const double elapsed = clock.nsecsElapsed() / 1e9;
        std::fprintf(stderr,
                     "glimtuck-bench ticks=%lld seconds=%.3f ticks_per_second=%.1f "
                     "cpu_seconds=%.3f\n",
                     ticks, elapsed, ticks / elapsed, CpuSeconds() - startCpu);
        std::fflush(stderr);
        QCoreApplication::quit();
    });
    return app.exec();
}
