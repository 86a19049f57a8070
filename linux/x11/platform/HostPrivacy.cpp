// Reading RESOURCE_MANAGER over xcb and the host's settings file, judged by the core's rule.
#include "x11/platform/HostPrivacy.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "linux/GrabPreference.h"

namespace {

// Resource texts and settings files are a few kilobytes; this guards against a runaway one.
constexpr uint32_t kLongestText = 1U << 20;

std::optional<bool> FromRootResources() {
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()) != 0) return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    if (screen == nullptr) return std::nullopt;
    const auto cookie =
        xcb_get_property(connection.get(), 0, screen->root, XCB_ATOM_RESOURCE_MANAGER,
                         XCB_ATOM_STRING, 0, kLongestText / 4);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection.get(), cookie, nullptr), &std::free);
    if (!reply || reply->format != 8) return std::nullopt;
    const std::string text(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           static_cast<size_t>(xcb_get_property_value_length(reply.get())));
    return GrabDesktopImagesIn(text);
}

std::optional<std::filesystem::path> DefaultSettingsFile() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return std::nullopt;
    return std::filesystem::path(home) / ".xscreensaver";
}

std::optional<bool> FromSettingsFile(const std::optional<std::filesystem::path>& path) {
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    text.resize(kLongestText);
    in.read(text.data(), kLongestText);
    text.resize(static_cast<size_t>(in.gcount()));
    return GrabDesktopImagesIn(text);
}

}  // namespace

bool HostAllowsDesktopImages(std::optional<std::filesystem::path> settingsFile) {
    if (!settingsFile) settingsFile = DefaultSettingsFile();
    return DesktopImagesAllowed(FromRootResources(), FromSettingsFile(settingsFile));
}
