// The start-up sequence.
#include "startup/Startup.h"

#include "app/SaverSettings.h"
#include "saver/SaverForm.h"
#include "startup/SettingsTransfer.h"

namespace {

constexpr int kEndedAtOnce = 0;
constexpr int kCannotStart = 1;

}  // namespace

int StartUp(Mode mode, StartupParts& parts, Variables& variables, const WarningSink& warn,
            const SettingValues& given) {
    LoadSettings(parts.Store(), variables.SaverSettings, warn);
    ApplySettingValues(given, variables.SaverSettings);

    // Preview shows nothing and leaves the pointer alone: no window is made at all.
    if (mode == Mode::Preview) return kEndedAtOnce;

    const Outcome<SaverForm*> form = parts.OpenSaverWindow(mode, variables);
    if (!form) {
        warn(form.Reason());
        return kCannotStart;
    }
    if (mode == Mode::Run) {
        (*form)->RunPath();
    } else {
        (*form)->ConfigurePath();
        if (const Status opened = parts.OpenSettingsDialog(variables); !opened) {
            warn(opened.Reason());
            return kCannotStart;
        }
    }
    return parts.RunEvents();
}
