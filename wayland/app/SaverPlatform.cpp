// The choice of the saver's front end.
#include "wayland/app/SaverPlatform.h"

// A forced choice is settled first and never falls back to the other platform: x11 is taken
// without any check, wayland only if a compositor answers.
Outcome<SaverPlatform> ChooseSaverPlatform(const SaverPlatformAsk& ask) {
    using Result = Outcome<SaverPlatform>;
    if (ask.forced == "x11") return SaverPlatform::X11;
    if (ask.forced == "wayland") {
        if (ask.waylandAnswers) return SaverPlatform::Wayland;
        return Result::Failure(
            ask.waylandDisplay.empty()
                ? "GLIMTUCK_PLATFORM=wayland, but WAYLAND_DISPLAY is not set"
                : "GLIMTUCK_PLATFORM=wayland, but no Wayland compositor answers at \"" +
                      ask.waylandDisplay + "\"");
    }
    if (!ask.forced.empty())
        return Result::Failure("GLIMTUCK_PLATFORM is \"" + ask.forced +
                               "\"; it can be x11 or wayland");
    // With nothing forced, a display name that nobody answers at is no error and gives X11.
    if (!ask.waylandDisplay.empty() && ask.waylandAnswers) return SaverPlatform::Wayland;
    return SaverPlatform::X11;
}
