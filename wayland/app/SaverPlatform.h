// Which front end draws the saver on Linux: the Wayland one when the session's compositor
// answers, the X11 one otherwise; GLIMTUCK_PLATFORM forces one.
#pragma once

#include <string>

#include "app/Outcome.h"

enum class SaverPlatform { X11, Wayland };

struct SaverPlatformAsk {
    std::string forced;           // GLIMTUCK_PLATFORM; empty when not set
    std::string waylandDisplay;   // WAYLAND_DISPLAY; empty when not set
    bool waylandAnswers = false;  // a compositor accepted a connection there
};

// "x11" or "wayland" in GLIMTUCK_PLATFORM decide; anything else there is refused. Without it,
// Wayland when WAYLAND_DISPLAY names a compositor that answers. A forced Wayland without one
// is refused with the reason.
Outcome<SaverPlatform> ChooseSaverPlatform(const SaverPlatformAsk& ask);
