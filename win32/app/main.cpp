// Entry of glimtuck.scr: the start-up every front end runs, with the Windows parts.
#include <windows.h>

#include <string>

#include "app/Startup.h"
#include "app/StartupMode.h"
#include "app/Variables.h"
#include "win32/app/CommandLine.h"
#include "win32/app/FrontEnd.h"
#include "win32/platform/StderrWarnings.h"
#include "win32/platform/WideText.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const WarningSink warn = MakeWarningSink();
    const std::string argumentText = Narrow(ArgumentTextOf(GetCommandLineW()));
    const Mode mode = ModeFromSwitch(TakeSwitch(argumentText));
    Win32StartupParts parts(instance, warn);
    Variables variables;
    return StartUp(mode, parts, variables, warn);
}
