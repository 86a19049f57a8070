// Which front end draws a run of the saver on Linux, and how the Wayland one covers the screen.
// The front end only gathers the facts (its variables, whether a compositor answers); every
// decision is made here.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/Outcome.h"
#include "linux/LinuxStartup.h"

enum class SaverFrontEnd { X11, Wayland };

// What the session tells a run before anything is shown.
struct FrontEndFacts {
    std::optional<std::string> forced;          // GLIMTUCK_PLATFORM; none when not set
    std::optional<std::string> waylandDisplay;  // WAYLAND_DISPLAY; none when not set
    std::optional<std::string> qtPlatform;      // QT_QPA_PLATFORM; none when not set
    bool hostWindow = false;                    // a screensaver host named its (X) window
    std::optional<std::string> x11Display;      // DISPLAY; none when not set
};

struct FrontEndChoice {
    SaverFrontEnd frontEnd = SaverFrontEnd::X11;
    // The Qt platform the X11 saver asks for; empty leaves Qt's own choice.
    std::string qtPlatform;
    friend bool operator==(const FrontEndChoice&, const FrontEndChoice&) = default;
};

// A host's window is an X window: X11. Otherwise GLIMTUCK_PLATFORM "x11" or "wayland" decides
// (anything else there is refused; empty counts as not set), and without it Wayland when
// WAYLAND_DISPLAY names a compositor that answers. A forced Wayland without one is refused with
// the reason. An X11 saver in a session with WAYLAND_DISPLAY set asks Qt for X11 (Qt would take
// its Wayland plugin first there) unless QT_QPA_PLATFORM asks for something. A WAYLAND_DISPLAY
// that does not answer, with no DISPLAY for X11 and no QT_QPA_PLATFORM either, is refused with the
// Wayland reason: that is the display the user meant. waylandAnswers
// connects to WAYLAND_DISPLAY's compositor; it is called only when the choice depends on it.
Outcome<FrontEndChoice> ChooseSaverFrontEnd(const FrontEndFacts& facts,
                                            const std::function<bool()>& waylandAnswers);

// How the Wayland saver covers the outputs.
enum class WaylandSurface {
    Overlay,     // the overlay layer of every output; input ends it
    Background,  // the background layer of every output; input passes through
    FullScreen,  // a full-screen toplevel on every output, where there is no layer shell
    Window,      // one ordinary toplevel
};

// What the compositor offers for placing surfaces.
struct WaylandShells {
    bool layerShell = false;  // wlr-layer-shell
    bool xdgShell = false;    // xdg-shell's toplevels
};

// linuxForm is XScreenSaver's form when one was given (none for the switch, "/s"). The switch
// takes the overlay layer, or full-screen toplevels where the layer shell is missing; -root
// (Screen) takes the background layer, which only the layer shell has; --window (OwnWindow) an
// ordinary toplevel. What cannot be done is refused with the reason.
Outcome<WaylandSurface> ChooseWaylandSurface(std::optional<RunSurface> linuxForm,
                                             const WaylandShells& shells);
// The line that says which way the saver runs.
std::string WaylandSurfaceLine(WaylandSurface surface);
