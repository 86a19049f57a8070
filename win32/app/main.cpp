// Entry of glimtuck.scr: the start-up every front end runs, with the Windows parts.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/StartupMode.h"
#include "app/Variables.h"
#include "startup/Startup.h"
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
    // Screen Saver Settings names its own window in "/c:", for the dialog to belong to.
    const std::optional<uint32_t> owner = ConfigureOwner(argumentText);
    const HWND dialogOwner =
        owner ? reinterpret_cast<HWND>(static_cast<uintptr_t>(*owner)) : nullptr;
    FrontEnd frontEnd(instance, warn, kCountTicks, dialogOwner);
    Variables variables;
    return StartUp(mode, frontEnd, variables, warn);
}
