// Which front end draws a run of the saver on Linux.
#include "linux/SaverFrontEnd.h"

namespace {

// Decides in two stages: ChooseSaverFrontEnd picks X11 or Wayland from the session's variables,
// and ChooseWaylandSurface picks how a Wayland run is placed from the switch form and the shells
// on offer. WaylandSurfaceLine puts that second choice into words. Both choices return a reason
// instead of a value when a demand cannot be met. Named makes an empty variable count as one that
// is not set.
bool Named(const std::optional<std::string>& variable) {
    return variable && !variable->empty();
}

}  // namespace

Outcome<FrontEndChoice> ChooseSaverFrontEnd(const FrontEndFacts& facts,
                                            const std::function<bool()>& waylandAnswers) {
    using Result = Outcome<FrontEndChoice>;
    const auto x11 = [&] {
        // Only a Wayland session makes Qt prefer its Wayland plugin; a request is the user's.
        const bool pin =
            facts.hostWindow || (Named(facts.waylandDisplay) && !Named(facts.qtPlatform));
        return FrontEndChoice{SaverFrontEnd::X11, pin ? "xcb" : ""};
    };
    if (facts.hostWindow) return x11();
    const std::string forced = facts.forced.value_or("");
    if (forced == "x11") return x11();
    if (forced == "wayland") {
        if (!Named(facts.waylandDisplay))
            return Result::Failure("GLIMTUCK_PLATFORM=wayland, but WAYLAND_DISPLAY is not set");
        if (!waylandAnswers())
            return Result::Failure(
                "GLIMTUCK_PLATFORM=wayland, but no Wayland compositor answers at \"" +
                *facts.waylandDisplay + "\"");
        return FrontEndChoice{SaverFrontEnd::Wayland, ""};
    }
    if (!forced.empty())
        return Result::Failure("GLIMTUCK_PLATFORM is \"" + forced + "\"; it can be x11 or wayland");
    if (Named(facts.waylandDisplay)) {
        if (waylandAnswers()) return FrontEndChoice{SaverFrontEnd::Wayland, ""};
        if (!Named(facts.x11Display) && !Named(facts.qtPlatform))
            return Result::Failure("no Wayland compositor answers at WAYLAND_DISPLAY=\"" +
                                   *facts.waylandDisplay + "\", and DISPLAY is not set for X11");
    }
    return x11();
}

Outcome<WaylandSurface> ChooseWaylandSurface(std::optional<RunSurface> linuxForm,
                                             const WaylandShells& shells) {
    using Result = Outcome<WaylandSurface>;
    // An ordinary window needs xdg-shell even where the layer shell exists; there is no fallback
    // between them.
    if (linuxForm == RunSurface::OwnWindow) {
        if (!shells.xdgShell)
            return Result::Failure("the Wayland compositor offers no xdg-shell for a window");
        return WaylandSurface::Window;
    }
    if (linuxForm == RunSurface::Screen) {
        // A wallpaper lies below the windows: only a layer can be there.
        if (!shells.layerShell)
            return Result::Failure(
                "on Wayland -root needs the layer shell (wlr-layer-shell), which this compositor "
                "does not offer");
        return WaylandSurface::Background;
    }
    // Reached without a form, and for NamedWindow too. The layer shell wins when both are offered;
    // xdg-shell alone gives FullScreen.
    if (shells.layerShell) return WaylandSurface::Overlay;
    if (!shells.xdgShell)
        return Result::Failure(
            "the Wayland compositor offers neither the layer shell nor xdg-shell");
    return WaylandSurface::FullScreen;
}

std::string WaylandSurfaceLine(WaylandSurface surface) {
    switch (surface) {
        case WaylandSurface::Overlay:
            return "on Wayland: overlay layer surfaces on every output (wlr-layer-shell)";
        case WaylandSurface::Background:
            return "on Wayland: background layer surfaces on every output (wlr-layer-shell)";
        case WaylandSurface::FullScreen:
            return "on Wayland: full-screen xdg_toplevel windows on every output (the compositor "
                   "offers no wlr-layer-shell)";
        case WaylandSurface::Window:
            // Leaves the switch for the return below it, which gives the function a result on
            // every path.
            break;
    }
    return "on Wayland: an ordinary xdg_toplevel window";
}
