// The display platforms tried at start: the ones asked for, or the session's own first.
#include <gtest/gtest.h>

#include "linux/DisplayPlatform.h"

namespace {

// Made by a call rather than braces in the table: GCC 12 takes the table's strings for unset
// (a false -Wmaybe-uninitialized) when it builds them in place.
DisplaySession Session(const char* requested, bool x11, bool wayland, bool waylandSession) {
    DisplaySession session;
    session.requested = requested;
    session.x11 = x11;
    session.wayland = wayland;
    session.waylandSession = waylandSession;
    return session;
}

}  // namespace

TEST(DisplayPlatform, CandidatesFromTheRequestOrTheSession) {
    using List = std::vector<std::string>;
    struct Case {
        const char* name;
        DisplaySession session;
        List candidates;
    };
    const std::vector<Case> cases = {
        {"nothing", Session("", false, false, false), {}},
        {"X11", Session("", true, false, false), {"xcb"}},
        {"Wayland session", Session("", true, true, true), {"wayland", "xcb"}},
        {"Wayland without XWayland", Session("", false, true, true), {"wayland"}},
        {"X11 session, Wayland too", Session("", true, true, false), {"xcb", "wayland"}},
        {"request wins", Session("offscreen", true, true, true), {"offscreen"}},
        {"request list", Session("wayland;xcb:x=1;", false, false, false), {"wayland", "xcb:x=1"}},
        {"empty entries", Session(";;", true, false, false), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlatformCandidates(c.session), c.candidates);
    }
    EXPECT_EQ(PlatformName("xcb:option=1"), "xcb");
    EXPECT_EQ(PlatformName("wayland-egl"), "wayland-egl");
}
