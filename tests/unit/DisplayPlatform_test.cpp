// The display platforms tried at start: the ones asked for, or the session's own first.
#include <gtest/gtest.h>

#include "linux/DisplayPlatform.h"

// Checks which platform names are tried, and in what order, for a given session. A non-empty
// request is split at semicolons and replaces the session's own choice completely, even if only
// empty entries are left and the list comes out empty.
TEST(DisplayPlatform, CandidatesFromTheRequestOrTheSession) {
    using List = std::vector<std::string>;
    struct Case {
        const char* name;
        DisplaySession session;
        List candidates;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"X11", {"", true, false, false}, {"xcb"}},
        {"Wayland session", {"", true, true, true}, {"wayland", "xcb"}},
        {"Wayland without XWayland", {"", false, true, true}, {"wayland"}},
        {"X11 session, Wayland too", {"", true, true, false}, {"xcb", "wayland"}},
        {"request wins", {"offscreen", true, true, true}, {"offscreen"}},
        {"request list", {"wayland;xcb:x=1;", false, false, false}, {"wayland", "xcb:x=1"}},
        {"empty entries", {";;", true, false, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlatformCandidates(c.session), c.candidates);
    }
    // The name ends at the colon, where the options begin; a hyphen belongs to the name.
    EXPECT_EQ(PlatformName("xcb:option=1"), "xcb");
    EXPECT_EQ(PlatformName("wayland-egl"), "wayland-egl");
}
