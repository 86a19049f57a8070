// The Wayland saver's share of the start-up.
#include "program/WaylandSaverParts.h"

#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "program/Process.h"
#include "qtlayer/TickReport.h"
#include "wayland/platform/WaylandConnection.h"
#include "wayland/saver/WaylandSaverWindow.h"

namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace

Outcome<FrontEndChoice> ChooseRunFrontEnd(bool hostWindow) {
    FrontEndFacts facts;
    facts.forced = Variable("GLIMTUCK_PLATFORM");
    facts.waylandDisplay = Variable("WAYLAND_DISPLAY");
    facts.qtPlatform = Variable("QT_QPA_PLATFORM");
    facts.hostWindow = hostWindow;
    facts.x11Display = Variable("DISPLAY");
    return ChooseSaverFrontEnd(facts, [] { return WaylandConnection::CompositorAnswers(); });
}

WaylandSaverParts::WaylandSaverParts(char* programName, WarningSink warn)
    : programName_(programName), warn_(warn) {}

WaylandSaverParts::~WaylandSaverParts() = default;

Outcome<SaverForm*> WaylandSaverParts::OpenSaverWindow(std::optional<RunSurface> linuxForm,
                                                       Variables& variables,
                                                       PointerCounter& pointer) {
    using Result = Outcome<SaverForm*>;
    // Qt only lends its loop, fonts and raster engine here; no window of its own is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepFromLaunchingASessionBus();
    qtArgv_[0] = programName_;
    application_ = std::make_unique<QGuiApplication>(qtArgc_, qtArgv_);

    Outcome<std::unique_ptr<WaylandConnection>> connected = WaylandConnection::Connect();
    if (!connected) return Result::Failure(connected.Reason() + "; not starting");
    connection_ = std::move(connected).Value();

    const Outcome<WaylandSurface> surface = ChooseWaylandSurface(
        linuxForm,
        WaylandShells{connection_->LayerShell() != nullptr, connection_->WmBase() != nullptr});
    if (!surface) return Result::Failure(surface.Reason() + "; not starting");
    warn_(WaylandSurfaceLine(*surface));

    window_ = std::make_unique<WaylandSaverWindow>(
        *connection_, *surface, variables, pointer, [](int status) { EndProgram(status); }, warn_);
    connection_->WatchFromEventLoop();
    tickReport_ = std::make_unique<TickReport>(window_->Form());
    tickReport_->SetFrameFigures([window = window_.get()] { return window->Figures(); });
    return &window_->Form();
}

int WaylandSaverParts::RunEvents() {
    tickReport_->Start();
    return QGuiApplication::exec();
}
