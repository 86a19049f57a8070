// The Linux front end's parts of the start-up.
#include "program/FrontEnd.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "app/Variables.h"
#include "dialog/frmSettings.h"
#include "linux/HostWindowId.h"
#include "program/DisplayPlatform.h"
#include "program/Process.h"
#include "program/WaylandSaverParts.h"
#include "qtlayer/ApplicationIcon.h"
#include "qtlayer/ScreenMetrics.h"
#include "x11/platform/HostPrivacy.h"
#include "x11/saver/frmMain.h"

FrontEnd::FrontEnd(char* programName, std::optional<LinuxStart> start, WarningSink warn)
    : programName_(programName), start_(start), warn_(warn), store_(warn) {}

FrontEnd::~FrontEnd() = default;

Outcome<std::unique_ptr<HostWindow>> FrontEnd::OpenHostWindow() const {
    // A screensaver host names the window to draw into, in its variable or with --window-id.
    const char* named = std::getenv(kHostWindowVariable);
    const bool fromSwitch = start_ && start_->surface == RunSurface::NamedWindow;
    const HostWindowRequest request =
        fromSwitch ? HostWindowRequest(start_->windowId)
                   : ParseHostWindow(named != nullptr ? std::optional<std::string_view>(named)
                                                      : std::nullopt);
    if (!request) {
        return Outcome<std::unique_ptr<HostWindow>>::Failure(request.Reason() + "; not starting");
    }
    if (!request.Value()) return std::unique_ptr<HostWindow>();
    const HostWindowSource source =
        fromSwitch ? HostWindowSource::Switch : HostWindowSource::Variable;
    Outcome<std::unique_ptr<HostWindow>> opened = HostWindow::Open(*request.Value(), source, warn_);
    if (!opened) {
        return Outcome<std::unique_ptr<HostWindow>>::Failure(opened.Reason() + "; not starting");
    }
    return opened;
}

Status FrontEnd::StartApplication() {
    // Without a platform that can start Qt would abort; say so plainly instead.
    const Outcome<std::string> platforms = UsableDisplayPlatforms();
    if (!platforms) return Status::Failure(platforms.Reason());
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platforms));

    KeepFromLaunchingASessionBus();
    qtArgv_[0] = programName_;
    application_ = std::make_unique<QApplication>(qtArgc_, qtArgv_);
    QApplication::setApplicationName(QStringLiteral("Glimtuck"));
    QApplication::setOrganizationName(QStringLiteral("Glimtuck"));
    // The saver window and the dialog carry the one application icon.
    QApplication::setWindowIcon(ApplicationIcon(warn_));
    return Succeeded();
}

Outcome<SaverForm*> FrontEnd::OpenSaverWindow(Mode mode, Variables& variables) {
    // A bad host window ends the program before any window of ours exists, so nothing of ours
    // covers a locked screen.
    if (mode == Mode::Run) {
        Outcome<std::unique_ptr<HostWindow>> host = OpenHostWindow();
        if (!host) return Outcome<SaverForm*>::Failure(host.Reason());
        host_ = std::move(host).Value();
        const Outcome<FrontEndChoice> chosen = ChooseRunFrontEnd(host_ != nullptr);
        if (!chosen) return Outcome<SaverForm*>::Failure(chosen.Reason() + "; not starting");
        if (chosen->frontEnd == SaverFrontEnd::Wayland) {
            wayland_ = std::make_unique<WaylandSaverParts>(programName_, warn_);
            return wayland_->OpenSaverWindow(
                start_ ? std::optional<RunSurface>(start_->surface) : std::nullopt, variables,
                pointer_);
        }
        if (!chosen->qtPlatform.empty())
            qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(chosen->qtPlatform));
    }
    if (const Status started = StartApplication(); !started) {
        return Outcome<SaverForm*>::Failure(started.Reason());
    }
    saverWindow_ = std::make_unique<frmMain>(
        variables, pointer_, [](int status) { EndProgram(status); }, warn_);
    if (mode == Mode::Run) {
        if (host_) {
            if (const Status embedded = UseHostWindow(variables); !embedded) {
                return Outcome<SaverForm*>::Failure(embedded.Reason());
            }
        } else if (start_ && start_->surface == RunSurface::OwnWindow) {
            saverWindow_->UseOwnWindow(kTryOutSize);
        }
        saverWindow_->WatchDesktopArea();
        running_ = true;
    }
    return &saverWindow_->Form();
}

Status FrontEnd::UseHostWindow(Variables& variables) {
    const Status embedded = saverWindow_->UseHostWindow(
        host_->Id(), host_->Size(),
        variables.SaverSettings.DesktopBackground == 1 && HostAllowsDesktopImages()
            ? host_->Screenshot()
            : nullptr);
    if (!embedded) return Status::Failure(embedded.Reason() + "; not starting");
    QObject::connect(host_.get(), &HostWindow::Resized, saverWindow_.get(), &frmMain::HostResized);
    QObject::connect(host_.get(), &HostWindow::Gone, [] { EndProgram(0); });
    host_->StartWatching();
    return Succeeded();
}

Status FrontEnd::OpenSettingsDialog(Variables& variables) {
    settingsDialog_ = std::make_unique<frmSettings>(
        variables, store_, [] { EndProgram(0); }, warn_);
    settingsDialog_->show();
    return Succeeded();
}

int FrontEnd::RunEvents() {
    if (wayland_) return wayland_->RunEvents();
    if (running_) saverWindow_->StartTickReport();
    return QApplication::exec();
}
