// The Wayland saver's share of the Linux start-up, which the Qt parts hand a run to when the
// choice of front end (linux/SaverFrontEnd.h) falls on Wayland: Qt's event loop, timers, fonts
// and raster engine on its offscreen platform (no window of Qt's is shown), the compositor's
// connection, and the saver window over the outputs.
#pragma once

#include <memory>
#include <optional>

#include "app/Outcome.h"
#include "app/Variables.h"
#include "app/Warning.h"
#include "linux/LinuxStartup.h"
#include "linux/SaverFrontEnd.h"
#include "system/PointerCounter.h"

class QGuiApplication;
class SaverForm;
class TickReport;
class WaylandConnection;
class WaylandSaverWindow;

// The choice of front end for a run, from this process's environment; hostWindow: a host named
// the window to draw into.
Outcome<FrontEndChoice> ChooseRunFrontEnd(bool hostWindow);

class WaylandSaverParts {
public:
    // argv[0] names the program to Qt.
    WaylandSaverParts(char* programName, WarningSink warn);
    ~WaylandSaverParts();
    WaylandSaverParts(const WaylandSaverParts&) = delete;
    WaylandSaverParts& operator=(const WaylandSaverParts&) = delete;

    // Connects, chooses how to cover the outputs for XScreenSaver's form (none for the
    // switch), says which way runs, and makes the saver window, not yet shown; the whole line
    // to show when it cannot.
    Outcome<SaverForm*> OpenSaverWindow(std::optional<RunSurface> linuxForm, Variables& variables,
                                        PointerCounter& pointer);
    // Runs the events until the program ends; its exit status.
    int RunEvents();

private:
    char* programName_;
    WarningSink warn_;
    int qtArgc_ = 1;
    char* qtArgv_[2] = {nullptr, nullptr};
    std::unique_ptr<QGuiApplication> application_;
    std::unique_ptr<WaylandConnection> connection_;
    std::unique_ptr<WaylandSaverWindow> window_;
    std::unique_ptr<TickReport> tickReport_;
};
