// Start-up: load the settings, read the switch, and run the saver, the dialog or nothing.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "qt/app/EndProgram.h"
#include "app/HostWindowId.h"
#include "app/SaverSettings.h"
#include "qt/app/SettingsStore.h"
#include "app/StartupMode.h"
#include "app/Variables.h"
#include "qt/platform/HostWindow.h"
#include "platform/PointerCounter.h"
#include "qt/app/ApplicationIcon.h"
#include "qt/app/StderrWarnings.h"
#include "qt/saver/frmMain.h"
#include "qt/settings/frmSettings.h"

int main(int argc, char* argv[]) {
    // The argument text as the host gave it, taken before Qt removes its own options.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::string argumentText = ArgumentText(arguments);

    Variables variables;
    SettingsStore store;
    LoadSettings(store, variables.SaverSettings,
                 [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    const WarningSink warn = StderrWarnings();

    const Mode mode = ModeFromSwitch(TakeSwitch(argumentText));
    // Preview needs no window and no display connection: nothing is shown, the pointer is
    // left alone.
    if (mode == Mode::Preview) EndProgram(0);

    // Host mode: a screensaver host names the window to draw into. A bad name ends the program
    // before any window of ours exists, so nothing of ours covers a locked screen.
    std::unique_ptr<HostWindow> host;
    if (mode == Mode::Run) {
        const char* named = std::getenv(kHostWindowVariable);
        const HostWindowRequest request = ParseHostWindow(
            named != nullptr ? std::optional<std::string_view>(named) : std::nullopt);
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
        if (host) {
            EndQuietlyOnTermination();
            qputenv("QT_QPA_PLATFORM", "xcb");  // the id is an X window's
        }
    }

    // Without any display Qt would abort; say so plainly instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        warn("no display to show on (DISPLAY is not set)");
        EndProgram(1);
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glimtuck"));
    QApplication::setOrganizationName(QStringLiteral("Glimtuck"));
    // The saver window and the dialog carry the one application icon.
    QApplication::setWindowIcon(ApplicationIcon(warn));

    PointerCounter pointer;
    frmMain saverWindow(variables, pointer, [] { EndProgram(0); });

    std::unique_ptr<frmSettings> settingsDialog;
    if (mode == Mode::Run) {
        if (host) {
            const bool embedded = saverWindow.UseHostWindow(
                host->Id(), host->Size(),
                variables.SaverSettings.DesktopBackground == 1 ? host->Screenshot() : nullptr);
            if (!embedded) {
                warn("cannot draw into the host's window; not starting");
                EndProgram(1);
            }
            QObject::connect(host.get(), &HostWindow::Resized, &saverWindow, &frmMain::HostResized);
            QObject::connect(host.get(), &HostWindow::Gone, [] { EndProgram(0); });
            host->StartWatching();
        }
        saverWindow.RunPath();
    } else {
        saverWindow.ConfigurePath([&] {
            settingsDialog = std::make_unique<frmSettings>(variables, store, [] { EndProgram(0); });
            settingsDialog->show();
        });
    }
    return application.exec();
}
