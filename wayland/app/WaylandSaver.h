// Start-up of the saver on Wayland, called from the program's entry point for the run switches.
#pragma once

#include <optional>

#include "app/StartupMode.h"
#include "app/Variables.h"
#include "app/Warning.h"

// Runs the saver on Wayland when that is the front end to use (see SaverPlatform.h) and never
// returns then; returns when the X11 saver is to run, with Qt pointed at X11. linuxForm is the
// Linux switch, when one was given: -root draws on the background layer, --window in a window
// of its own; otherwise the overlay layer covers every output. A choice that cannot be carried
// out ends the program with status 1 and the reason.
void RunOnWaylandWhenChosen(Variables& variables, const std::optional<LinuxStart>& linuxForm,
                            const WarningSink& warn);
