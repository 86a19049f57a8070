// SnapDesktop beside a bare QScreen::grabWindow(0) of the same screen, at 1920x1080 and
// 3840x2160, each on its own Xvfb in the same run; SideBySide alternates the two and reports
// their ratio.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "XServer.h"
#include "x11/snapshot/DesktopSnapshot.h"

namespace {

// One X server and application at a time, replaced when a benchmark asks for another size.
class Session {
public:
    // A server of the benchmark's size (its two arguments); false, with the benchmark skipped,
    // when none starts.
    bool Ensure(benchmark::State& state) {
        const int width = int(state.range(0));
        const int height = int(state.range(1));
        if (server_ && width == server_->Width() && height == server_->Height()) return true;
        application_.reset();
        server_.reset();  // one server at a time
        server_ = std::make_unique<support::XServer>(width, height);
        if (!server_->Started()) {
            state.SkipWithError("Xvfb did not start");
            return false;
        }
        qputenv("DISPLAY", server_->Name().c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
        application_ = std::make_unique<QGuiApplication>(argc_, argv_);
        return true;
    }
    ~Session() { application_.reset(); }

private:
    int argc_ = 1;
    char name_[32] = "DesktopSnapshot_bench";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<support::XServer> server_;
    std::unique_ptr<QGuiApplication> application_;
};

void BareGrab(benchmark::State& state, Session& session) {
    if (!session.Ensure(state)) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    for (auto _ : state) {
        QPixmap grab = screen->grabWindow(0);
        benchmark::DoNotOptimize(grab.isNull());
    }
}

// One snapshot; false (with the reason on the benchmark) when the platform gave none.
bool SnapOnce(benchmark::State& state) {
    const Outcome<PicturePtr> picture = SnapDesktop();
    if (!picture) {
        state.SkipWithError(picture.Reason().c_str());
        return false;
    }
    benchmark::DoNotOptimize((*picture)->image.constBits());
    return true;
}

void SnapDesktopCall(benchmark::State& state, Session& session) {
    if (!session.Ensure(state)) return;
    for (auto _ : state) {
        if (!SnapOnce(state)) break;
    }
}

// Both in every iteration, alternately, so load on the machine hits them alike; the counters
// give each one's mean and their ratio.
void SideBySide(benchmark::State& state, Session& session) {
    if (!session.Ensure(state)) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    using Clock = std::chrono::steady_clock;
    Clock::duration bare{}, snap{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            QPixmap grab = screen->grabWindow(0);
            benchmark::DoNotOptimize(grab.isNull());
        }
        const auto t1 = Clock::now();
        if (!SnapOnce(state)) break;
        const auto t2 = Clock::now();
        bare += t1 - t0;
        snap += t2 - t1;
    }
    const double n = double(state.iterations());
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / n;
    };
    state.counters["bare_ms"] = ms(bare);
    state.counters["snap_ms"] = ms(snap);
    state.counters["ratio"] = ms(snap) / ms(bare);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Session session;
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        // Side by side on the same server, repeated so drift on the machine hits both alike.
        for (const auto& [label, function] :
             {std::pair{"BareGrab", &BareGrab}, std::pair{"SnapDesktop", &SnapDesktopCall}}) {
            benchmark::RegisterBenchmark(label, function, std::ref(session))
                ->Args({width, height})
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Repetitions(5);
        }
        benchmark::RegisterBenchmark("SideBySide", &SideBySide, std::ref(session))
            ->Args({width, height})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
