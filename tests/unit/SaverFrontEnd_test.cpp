// Which front end draws a run on Linux, and how the Wayland one covers the outputs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "linux/SaverFrontEnd.h"

namespace {

using Text = std::optional<std::string>;
constexpr auto kX11 = SaverFrontEnd::X11;
constexpr auto kWayland = SaverFrontEnd::Wayland;

}  // namespace

TEST(SaverFrontEnd, WaylandWhereItsCompositorAnswersX11OtherwiseAndTheVariableForces) {
    struct Case {
        const char* name;
        FrontEndFacts facts;
        bool answers;
        std::optional<FrontEndChoice> chosen;  // none: refused
        bool asks;                             // whether the compositor is asked
    };
    const Case cases[] = {
        {"no variable at all", {}, false, FrontEndChoice{kX11, ""}, false},
        {"a live compositor",
         {{}, "wayland-1", {}, false, {}},
         true,
         FrontEndChoice{kWayland, ""},
         true},
        {"a stale variable beside an X display",
         {{}, "wayland-1", {}, false, ":0"},
         false,
         FrontEndChoice{kX11, "xcb"},
         true},
        // The display the user meant is the Wayland one: its reason, not X11's.
        {"a stale variable alone", {{}, "wayland-1", {}, false, {}}, false, std::nullopt, true},
        {"an empty variable", {{}, "", {}, false, {}}, true, FrontEndChoice{kX11, ""}, false},
        {"Qt's request is the user's",
         {{}, "wayland-1", "wayland", false, {}},
         false,
         FrontEndChoice{kX11, ""},
         true},
        {"forced X11 in a Wayland session",
         {"x11", "wayland-1", {}, false, {}},
         true,
         FrontEndChoice{kX11, "xcb"},
         false},
        {"forced X11 elsewhere",
         {"x11", {}, {}, false, {}},
         false,
         FrontEndChoice{kX11, ""},
         false},
        {"forced Wayland",
         {"wayland", "wayland-1", {}, false, {}},
         true,
         FrontEndChoice{kWayland, ""},
         true},
        {"forced Wayland, silent",
         {"wayland", "wayland-1", {}, false, {}},
         false,
         std::nullopt,
         true},
        {"forced Wayland, no variable", {"wayland", {}, {}, false, {}}, true, std::nullopt, false},
        {"forced empty counts as unset",
         {"", "wayland-1", {}, false, {}},
         true,
         FrontEndChoice{kWayland, ""},
         true},
        {"a name in capitals", {"X11", "wayland-1", {}, false, {}}, true, std::nullopt, false},
        {"an unknown name", {"gnome", {}, {}, false, {}}, false, std::nullopt, false},
        {"a host's window",
         {{}, "wayland-1", {}, true, {}},
         true,
         FrontEndChoice{kX11, "xcb"},
         false},
        {"a host's window over the force",
         {"wayland", "wayland-1", "wayland", true, {}},
         true,
         FrontEndChoice{kX11, "xcb"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool asked = false;
        const Outcome<FrontEndChoice> chosen = ChooseSaverFrontEnd(c.facts, [&] {
            asked = true;
            return c.answers;
        });
        EXPECT_EQ(asked, c.asks);
        ASSERT_EQ(chosen.HasValue(), c.chosen.has_value()) << chosen.Reason();
        if (c.chosen) {
            EXPECT_EQ(*chosen, *c.chosen);
        } else {
            EXPECT_FALSE(chosen.Reason().empty());
            EXPECT_EQ(chosen.Reason().find('\n'), std::string::npos);
            if (c.facts.waylandDisplay && !c.facts.forced) {
                EXPECT_NE(chosen.Reason().find("WAYLAND_DISPLAY=\"wayland-1\""), std::string::npos)
                    << chosen.Reason();
            }
        }
    }
}

// Without a form the run takes a layer-shell overlay if it can and falls back to full screen over
// xdg. A form narrows this: Screen needs the layer shell and OwnWindow needs xdg, and neither
// falls back, so Screen with xdg alone is refused.
TEST(SaverFrontEnd, TheWaylandSurfaceFollowsTheFormAndWhatTheCompositorOffers) {
    struct Case {
        std::optional<RunSurface> form;
        WaylandShells shells;
        std::optional<WaylandSurface> surface;  // none: refused
    };
    constexpr WaylandShells kBoth{true, true}, kLayers{true, false}, kXdg{false, true}, kNone{};
    const Case cases[] = {
        {std::nullopt, kBoth, WaylandSurface::Overlay},
        {std::nullopt, kLayers, WaylandSurface::Overlay},
        {std::nullopt, kXdg, WaylandSurface::FullScreen},
        {std::nullopt, kNone, std::nullopt},
        {RunSurface::Screen, kBoth, WaylandSurface::Background},
        {RunSurface::Screen, kXdg, std::nullopt},
        {RunSurface::OwnWindow, kBoth, WaylandSurface::Window},
        {RunSurface::OwnWindow, kXdg, WaylandSurface::Window},
        {RunSurface::OwnWindow, kLayers, std::nullopt},
    };
    for (const Case& c : cases) {
        // In the trace, -1 marks a run without a form.
        SCOPED_TRACE(testing::Message() << (c.form ? static_cast<int>(*c.form) : -1) << " layers "
                                        << c.shells.layerShell << " xdg " << c.shells.xdgShell);
        const Outcome<WaylandSurface> chosen = ChooseWaylandSurface(c.form, c.shells);
        ASSERT_EQ(chosen.HasValue(), c.surface.has_value()) << chosen.Reason();
        if (c.surface) {
            EXPECT_EQ(*chosen, *c.surface);
        }
    }
}
