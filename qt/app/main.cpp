// Start-up: load the settings, read the switch, and run the saver, the dialog or nothing.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HostWindowId.h"
#include "app/SaverSettings.h"
#include "app/StartupMode.h"
#include "app/Variables.h"
#include "app/Warning.h"
#include "platform/PointerCounter.h"
#include "qt/app/EndProgram.h"
#include "qt/app/SessionBus.h"
#include "qt/app/SettingsStore.h"
#include "qt/platform/ApplicationIcon.h"
#include "qt/platform/DisplayPlatform.h"
#include "qt/platform/HostPrivacy.h"
#include "qt/platform/HostWindow.h"
#include "qt/platform/StderrWarnings.h"
#include "qt/saver/frmMain.h"
#include "qt/settings/frmSettings.h"
#include "wayland/app/WaylandSaver.h"

namespace {

// The window --window opens, in pixels: big enough to watch, small enough to sit beside others.
constexpr int kTryOutWidth = 640;
constexpr int kTryOutHeight = 480;

}  // namespace

int main(int argc, char* argv[]) {
    // The argument text as the host gave it. Qt sees only the program name, so none of its own
    // options ("-display", "-platform", ...) is ever taken from our arguments.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::string argumentText = ArgumentText(arguments);
    switch (ConventionFromArguments(arguments)) {
        case Convention::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case Convention::Version:
            std::printf("glimtuck %s\n", GLIMTUCK_VERSION);
            return 0;
        case Convention::None:
            break;
    }
    // Every warning of the rules and the front end: one line on standard error.
    const WarningSink warn = StderrWarnings();
    // XScreenSaver's habitual forms first; the host's switch table decides everything else.
    const Outcome<std::optional<LinuxStart>> linuxForm = LinuxSwitch(arguments);
    if (!linuxForm) {
        warn(linuxForm.Reason() + "; not starting");
        return 1;
    }
    const std::optional<LinuxStart>& form = *linuxForm;
    const Mode mode = form ? form->mode : ModeFromSwitch(TakeSwitch(argumentText));
    const RunSurface surface = form ? form->surface : RunSurface::Screen;
    if (const Status allowed =
            RefuseDialogUnderHost(mode, std::getenv(kHostWindowVariable) != nullptr, argumentText);
        !allowed) {
        warn(allowed.Reason());
        return 1;
    }

    Variables variables;
    SettingsStore store(warn);
    LoadSettings(store, variables.SaverSettings, warn);

    // Preview needs no window and no display connection: nothing is shown, the pointer is
    // left alone.
    if (mode == Mode::Preview) EndProgram(0);
    // The saver ends the same way, full screen or in a host's window, however it is asked to.
    if (mode == Mode::Run) EndQuietlyOnTermination();

    // Host mode: a screensaver host names the window to draw into, in its variable or with
    // --window-id. A bad name ends the program before any window of ours exists, so nothing of
    // ours covers a locked screen.
    std::unique_ptr<HostWindow> host;
    if (mode == Mode::Run) {
        const char* named = std::getenv(kHostWindowVariable);
        const HostWindowRequest request =
            surface == RunSurface::NamedWindow
                ? HostWindowRequest(form->windowId)
                : ParseHostWindow(named != nullptr ? std::optional<std::string_view>(named)
                                                   : std::nullopt);
        if (!request) {
            warn(request.Reason() + "; not starting");
            EndProgram(1);
        }
        if (request.Value()) {
            Outcome<std::unique_ptr<HostWindow>> opened = HostWindow::Open(*request.Value(), warn);
            if (!opened) {
                warn(opened.Reason() + "; not starting");
                EndProgram(1);
            }
            host = std::move(opened).Value();
        }
        if (host) qputenv("QT_QPA_PLATFORM", "xcb");  // the id is an X window's
        // On a Wayland session the saver runs on its own front end and does not come back.
        if (!host) RunOnWaylandWhenChosen(variables, form, warn);
    }

    // Without a platform that can start Qt would abort; say so plainly instead.
    const Outcome<std::string> platforms = UsableDisplayPlatforms();
    if (!platforms) {
        warn(platforms.Reason());
        EndProgram(1);
    }
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platforms));

    KeepFromLaunchingASessionBus();
    static char programName[] = "glimtuck";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : programName, nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("Glimtuck"));
    QApplication::setOrganizationName(QStringLiteral("Glimtuck"));
    // The saver window and the dialog carry the one application icon.
    QApplication::setWindowIcon(ApplicationIcon(warn));

    PointerCounter pointer;
    frmMain saverWindow(
        variables, pointer, [](int status) { EndProgram(status); }, warn);

    std::unique_ptr<frmSettings> settingsDialog;
    if (mode == Mode::Run) {
        if (host) {
            const bool embedded = saverWindow.UseHostWindow(
                host->Id(), host->Size(),
                variables.SaverSettings.DesktopBackground == 1 && HostAllowsDesktopImages()
                    ? host->Screenshot()
                    : nullptr);
            if (!embedded) {
                warn("cannot draw into the host's window; not starting");
                EndProgram(1);
            }
            QObject::connect(host.get(), &HostWindow::Resized, &saverWindow, &frmMain::HostResized);
            QObject::connect(host.get(), &HostWindow::Gone, [] { EndProgram(0); });
            host->StartWatching();
        } else if (surface == RunSurface::OwnWindow) {
            saverWindow.UseOwnWindow(QSize(kTryOutWidth, kTryOutHeight));
        }
        saverWindow.RunPath();
    } else {
        saverWindow.ConfigurePath([&] {
            settingsDialog = std::make_unique<frmSettings>(
                variables, store, [] { EndProgram(0); }, warn);
            settingsDialog->show();
        });
    }
    return application.exec();
}
