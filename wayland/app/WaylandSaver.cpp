// The Wayland saver's start: the front end chosen, Qt started on its offscreen platform (its
// event loop, timers, fonts and raster engine; no window of Qt's), the compositor's
// connection, and the saver window's run path.
#include "wayland/app/WaylandSaver.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <string>
#ifdef GLIMTUCK_TICK_COUNTER
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#endif

#include "platform/PointerCounter.h"
#include "qt/app/EndProgram.h"
#include "wayland/app/SaverPlatform.h"
#include "wayland/platform/WaylandConnection.h"
#include "wayland/saver/WaylandSaverWindow.h"

namespace {

// Decides from the environment whether this process draws on Wayland and, if so, runs the saver to
// its end. RunOnWaylandWhenChosen returns only when X11 is chosen, so its caller can go on with
// that start; otherwise control leaves through EndProgram. On the Wayland path Qt's application
// must exist before its loop can watch the connection, and the connection must exist before the
// window that draws through it. Benchmark builds also time the running form and can unload it
// after a set number of seconds.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

#ifdef GLIMTUCK_TICK_COUNTER
// Benchmark builds only: ticks and CPU time after GLIMTUCK_BENCH_SECONDS, then the unload.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// Measures from here, not from process start: the CPU time already used is kept in startCpu and
// subtracted at the end. With 300 ticks in 10 seconds the line says ticks_per_second=30.0. The
// timer holds form by reference, so form must outlive it.
void ReportTicksLater(SaverForm& form) {
    static QElapsedTimer clock;
    static double startCpu = 0;
    clock.start();
    startCpu = ProcessCpuSeconds();
    std::fprintf(stderr, "glimtuck-bench start\n");
    std::fflush(stderr);
    const int seconds = std::atoi(Variable("GLIMTUCK_BENCH_SECONDS").c_str());
    // An unset or non-numeric value gives 0 from atoi; then only the start line is printed and the
    // saver runs on.
    if (seconds <= 0) return;
    constexpr int kMillisecondsPerSecond = 1000;
    QTimer::singleShot(seconds * kMillisecondsPerSecond, Qt::PreciseTimer, [&form] {
        const double elapsed = clock.nsecsElapsed() / 1e9;
        const auto ticks = static_cast<long long>(form.TickCount());
        std::fprintf(stderr,
                     "glimtuck-bench ticks=%lld seconds=%.3f ticks_per_second=%.1f "
                     "cpu_seconds=%.3f\n",
                     ticks, elapsed, ticks / elapsed, ProcessCpuSeconds() - startCpu);
        std::fflush(stderr);
        form.Form_Unload();
    });
}
#endif

}  // namespace

void RunOnWaylandWhenChosen(Variables& variables, const std::optional<LinuxStart>& linuxForm,
                            const WarningSink& warn) {
    SaverPlatformAsk ask;
    ask.forced = Variable("GLIMTUCK_PLATFORM");
    ask.waylandDisplay = Variable("WAYLAND_DISPLAY");
    // The empty test comes first, so no connection is tried when the session names no display.
    ask.waylandAnswers = !ask.waylandDisplay.empty() && WaylandConnection::CompositorAnswers();
    const Outcome<SaverPlatform> platform = ChooseSaverPlatform(ask);
    if (!platform) {
        warn(platform.Reason() + "; not starting");
        EndProgram(1);
    }
    if (*platform == SaverPlatform::X11) {
        // A Wayland session's Qt would take its Wayland plugin first; the X11 saver needs X.
        if (!ask.waylandDisplay.empty() && Variable("QT_QPA_PLATFORM").empty())
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        return;
    }

    // Qt only lends its loop, fonts and raster engine here: no window of its own is shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QGuiApplication keeps references to argc and argv, so the name, qtArgc and qtArgv must live
    // as long as application does.
    static char programName[] = "glimtuck";
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    QGuiApplication application(qtArgc, qtArgv);

    Outcome<std::unique_ptr<WaylandConnection>> connected = WaylandConnection::Connect();
    if (!connected) {
        warn(connected.Reason() + "; not starting");
        EndProgram(1);
    }
    WaylandConnection& connection = **connected;

    using Kind = WaylandSaverWindow::Surface;
    const bool layers = connection.LayerShell() != nullptr;
    // Without a Linux switch the layer shell decides: present gives Overlay, absent gives
    // FullScreen. OwnWindow overrides either; Screen needs the layer shell and has no fallback.
    Kind kind = layers ? Kind::Overlay : Kind::FullScreen;
    if (linuxForm && linuxForm->surface == RunSurface::OwnWindow) kind = Kind::Window;
    if (linuxForm && linuxForm->surface == RunSurface::Screen) {
        if (!layers) {
            warn(
                "on Wayland -root needs the layer shell (wlr-layer-shell), which this "
                "compositor does not offer; not starting");
            EndProgram(1);
        }
        kind = Kind::Background;
    }
    // Overlay and Background are reached only with a layer shell, so just the two xdg_toplevel
    // kinds need WmBase. With neither shell and no switch, kind is FullScreen and the start ends
    // here.
    if ((kind == Kind::FullScreen || kind == Kind::Window) && connection.WmBase() == nullptr) {
        warn("the Wayland compositor offers neither the layer shell nor xdg-shell; not starting");
        EndProgram(1);
    }
    switch (kind) {
        case Kind::Overlay:
            warn("on Wayland: overlay layer surfaces on every output (wlr-layer-shell)");
            break;
        case Kind::Background:
            warn("on Wayland: background layer surfaces on every output (wlr-layer-shell)");
            break;
        case Kind::FullScreen:
            warn(
                "on Wayland: full-screen xdg_toplevel windows on every output (the compositor "
                "offers no wlr-layer-shell)");
            break;
        case Kind::Window:
            warn("on Wayland: an ordinary xdg_toplevel window");
            break;
    }

    PointerCounter pointer;
    WaylandSaverWindow window(
        connection, kind, variables, pointer, [](int status) { EndProgram(status); }, warn);
    connection.WatchFromEventLoop();
    window.RunPath();
#ifdef GLIMTUCK_TICK_COUNTER
    ReportTicksLater(window.Form());
#endif
    // The connection, pointer and window are locals of this function and stay alive while exec
    // runs the loop; its result becomes the exit status.
    EndProgram(application.exec());
}
