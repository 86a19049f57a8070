// Which of the toolkit's display platforms to try at start, and in what order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct DisplaySession {
    std::string requested;        // QT_QPA_PLATFORM; empty when not set
    bool x11 = false;             // DISPLAY is set
    bool wayland = false;         // WAYLAND_DISPLAY is set
    bool waylandSession = false;  // XDG_SESSION_TYPE is "wayland"
};

// The entries asked for, in their order, when there is a request; otherwise the displays the
// session has, its own kind first.
std::vector<std::string> PlatformCandidates(const DisplaySession& session);

// The plugin name of an entry: "xcb" of "xcb:option=value".
std::string_view PlatformName(std::string_view entry);
