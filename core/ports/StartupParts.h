// What the start-up asks of a front end: its settings store, its saver window, its settings
// dialog and its event loop. The order in which they are used is StartUp's (startup/Startup.h).
#pragma once

#include "app/Outcome.h"
#include "app/StartupMode.h"
#include "app/Variables.h"
#include "ports/TextStore.h"

class SaverForm;

class StartupParts {
public:
    virtual ~StartupParts() = default;

    virtual TextStore& Store() = 0;
    // Makes the saver window, hidden, with its form, for the run or the configure path; the
    // whole line to show when it cannot be made (no display, a host window that is gone).
    virtual Outcome<SaverForm*> OpenSaverWindow(Mode mode, Variables& variables) = 0;
    // Shows the settings dialog, modeless and without owner; it ends the program when it
    // unloads.
    virtual Status OpenSettingsDialog(Variables& variables) = 0;
    // Runs the windows' events until the program ends; its exit status.
    virtual int RunEvents() = 0;
};
