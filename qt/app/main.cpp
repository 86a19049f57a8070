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
#include "qt/platform/HostPrivacy.h"
#include "platform/PointerCounter.h"
#include "qt/app/ApplicationIcon.h"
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
        std::string problem = request.problem;
        if (request.kind == HostWindowRequest::Kind::Window)
            host = HostWindow::Open(request.id, problem);
        if (!problem.empty()) {
            std::fprintf(stderr, "glimtuck: %s; not starting\n", problem.c_str());
            EndProgram(1);
        }
        if (host) {
            EndQuietlyOnTermination();
            qputenv("QT_QPA_PLATFORM", "xcb");  // the id is an X window's
        }
    }

    // Without any display Qt would abort; say so plainly instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "glimtuck: no display to show on (DISPLAY is not set)\n");
        EndProgram(1);
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glimtuck"));
    QApplication::setOrganizationName(QStringLiteral("Glimtuck"));
    // The saver window and the dialog carry the one application icon.
    QApplication::setWindowIcon(ApplicationIcon());

    PointerCounter pointer;
    frmMain saverWindow(variables, pointer, [] { EndProgram(0); });

    std::unique_ptr<frmSettings> settingsDialog;
    if (mode == Mode::Run) {
        if (host) {
            const bool embedded = saverWindow.UseHostWindow(
                host->Id(), host->Size(),
                variables.SaverSettings.DesktopBackground == 1 && HostAllowsDesktopImages()
                    ? host->Screenshot()
                    : nullptr);
            if (!embedded) {
                std::fprintf(stderr,
                             "glimtuck: cannot draw into the host's window; not starting\n");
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
