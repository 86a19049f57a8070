// Keeps the toolkit from starting a session bus of its own.
#pragma once

// Where no session bus runs (no address given, no socket in the runtime folder), libdbus would
// autolaunch dbus-launch and dbus-daemon, which outlive the program. Point our own process at
// an address that does not exist instead. Call before the application object exists.
void KeepFromLaunchingASessionBus();
