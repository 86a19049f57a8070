// The process's own pieces: ending it at once, keeping the toolkit from starting a session bus,
// and the warning sink on standard error.
#pragma once

#include "app/Warning.h"

// Ending the program at once: no further event handler runs.
[[noreturn]] void EndProgram(int status);

// SIGTERM and SIGINT end the program at once with status 0, as any other way out of the saver
// does; nothing is left to save, and the X server removes our windows and grabs.
void EndQuietlyOnTermination();

// Where no session bus runs (no address given, no socket in the runtime folder), libdbus would
// autolaunch dbus-launch and dbus-daemon, which outlive the program. Point our own process at
// an address that does not exist instead. Call before the application object exists.
void KeepFromLaunchingASessionBus();

// The program's warning sink: one line on standard error, after the program's name, each
// written with one call so lines from threads do not mix.
WarningSink StderrWarnings();
