// What the start-up needs on Linux with Qt: the settings file, the saver window full screen, in a
// host's window or in a window of its own, the Qt dialog, and Qt's event loop.
#pragma once

#include <QApplication>
#include <memory>
#include <optional>

#include "app/Warning.h"
#include "linux/LinuxStartup.h"
#include "ports/StartupParts.h"
#include "program/SettingsStore.h"
#include "system/PointerCounter.h"
#include "x11/platform/HostWindow.h"

class frmMain;
class frmSettings;
class WaylandSaverParts;

class FrontEnd final : public StartupParts {
public:
    // argv[0] names the program to Qt; Qt sees none of the other arguments. start is what
    // XScreenSaver's forms asked for, when they did.
    FrontEnd(char* programName, std::optional<LinuxStart> start, WarningSink warn);
    ~FrontEnd() override;

    TextStore& Store() override { return store_; }
    Outcome<SaverForm*> OpenSaverWindow(Mode mode, Variables& variables) override;
    Status OpenSettingsDialog(Variables& variables) override;
    int RunEvents() override;

private:
    // The host's window, when a screensaver host names one; none to run full screen.
    Outcome<std::unique_ptr<HostWindow>> OpenHostWindow() const;
    Status StartApplication();
    Status UseHostWindow(Variables& variables);

    char* programName_;
    std::optional<LinuxStart> start_;
    WarningSink warn_;
    SettingsStore store_;
    PointerCounter pointer_;
    std::unique_ptr<HostWindow> host_;
    int qtArgc_ = 1;
    char* qtArgv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<frmMain> saverWindow_;
    std::unique_ptr<frmSettings> settingsDialog_;
    // A run on the Wayland front end.
    std::unique_ptr<WaylandSaverParts> wayland_;
    bool running_ = false;  // the run path, not the dialog
};
