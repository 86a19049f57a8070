// Chooses a display platform Qt can start, before the application object exists, so that a
// session without one ends with one line instead of the toolkit's abort.
#pragma once

#include <string>

#include "app/Outcome.h"

// The value for QT_QPA_PLATFORM: the entries whose plugin is installed and whose display
// answers. Without any, the reason, as one line.
Outcome<std::string> UsableDisplayPlatforms();
