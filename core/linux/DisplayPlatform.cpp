// Which of the toolkit's display platforms to try at start, and in what order.
#include "linux/DisplayPlatform.h"

// A request is split at its semicolons and replaces the session's flags entirely; without one
// those flags build the list. Entries keep their options, which PlatformName cuts off.
std::vector<std::string> PlatformCandidates(const DisplaySession& session) {
    std::vector<std::string> candidates;
    if (!session.requested.empty()) {
        std::string_view rest = session.requested;
        while (!rest.empty()) {
            const size_t end = rest.find(';');
            const std::string_view entry = rest.substr(0, end);
            // Empty pieces are dropped: ";xcb;" gives just "xcb", and ";" alone an empty list,
            // with no fallback to the flags.
            if (!entry.empty()) candidates.emplace_back(entry);
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
        return candidates;
    }
    if (session.wayland && session.waylandSession) candidates.emplace_back("wayland");
    if (session.x11) candidates.emplace_back("xcb");
    if (session.wayland && !session.waylandSession) candidates.emplace_back("wayland");
    return candidates;
}

std::string_view PlatformName(std::string_view entry) {
    // Without a colon find gives npos, and substr then keeps the whole entry.
    return entry.substr(0, entry.find(':'));
}
