// The start-up sequence every front end runs: the settings first, whatever the mode, then preview
// ends at once, the run path covers the screen, or the configure path hides the saver window and
// opens the dialog.
#pragma once

#include "app/SaverSettings.h"
#include "app/StartupMode.h"
#include "app/Variables.h"
#include "app/Warning.h"
#include "ports/StartupParts.h"

// The program's exit status. The given values are laid over the loaded settings, for this run
// only.
int StartUp(Mode mode, StartupParts& parts, Variables& variables, const WarningSink& warn,
            const SettingValues& given = {});
