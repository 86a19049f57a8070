// Entry of glimtuck.scr: load the settings, read the switch, and run the saver, the dialog or
// nothing.
#include <windows.h>

#include <objbase.h>

#include "app/SaverSettings.h"
#include "app/StartupMode.h"
#include "app/Variables.h"
#include "platform/PointerCounter.h"
#include "win32/CommandLine.h"
#include "win32/RegistryStore.h"
#include "win32/SaverWindowGdi.h"
#include "win32/SettingsDialog.h"
#include "win32/Warnings.h"
#include "win32/WideText.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const WarningSink warn = MakeWarningSink();

    Variables variables;
    RegistryStore store(warn);
    LoadSettings(store, variables.SaverSettings, warn);

    const std::string argumentText = Narrow(ArgumentTextOf(GetCommandLineW()));
    const Mode mode = ModeFromSwitch(TakeSwitch(argumentText));
    // Preview shows nothing and leaves the pointer alone.
    if (mode == Mode::Preview) return 0;

    // Modeless and without a visible owner; it ends the program when it unloads.
    if (mode == Mode::Configure) return RunSettingsDialog(instance, variables, store, warn);

    // Run mode. The snapshot's picture is an OLE object.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    PointerCounter pointer;
    int status = 0;
    {
        SaverWindowGdi saver(instance, variables, pointer, warn);
        status = saver.Run();
    }
    CoUninitialize();
    return status;
}
