// Entry of glimtuck.scr: the start-up every front end runs, with the Windows parts.
#include <windows.h>

#include <string>

#include "startup/Startup.h"
#include "app/StartupMode.h"
#include "app/Variables.h"
#include "win32/app/FrontEnd.h"
#include "win32/platform/StderrWarnings.h"
#include "win32/platform/WideText.h"

namespace {

// The benchmark's build of the program reports its ticks.
#ifdef GLIMTUCK_TICK_COUNTER
constexpr bool kCountTicks = true;
#else
constexpr bool kCountTicks = false;
#endif

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const WarningSink warn = StderrWarnings();
    const std::string argumentText = Narrow(ArgumentTextOf(GetCommandLineW()));
    const Mode mode = ModeFromSwitch(TakeSwitch(argumentText));
    FrontEnd frontEnd(instance, warn, kCountTicks);
    Variables variables;
    return StartUp(mode, frontEnd, variables, warn);
}
