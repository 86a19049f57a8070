// The screensaver host's privacy preference "grabDesktopImages", as X resources and the host's
// settings file write it: whether a saver may show a picture of the user's desktop.
#pragma once

#include <optional>
#include <string_view>

inline constexpr std::string_view kGrabDesktopImagesName = "grabDesktopImages";

// What a text of resource lines ("name: value", "*name: value", "prog.name: value"; comments
// with '!' or '#', lines continued with a trailing backslash) says of the preference: false
// when any of its lines forbids desktop images, true when some allow them and none forbids,
// none when no line names it with a readable yes/no value.
std::optional<bool> GrabDesktopImagesIn(std::string_view resourceText);

// Desktop images may show unless the host's resources or its settings file forbid them; when
// neither says anything the host's own default, allowed, stands.
bool DesktopImagesAllowed(std::optional<bool> fromResources, std::optional<bool> fromSettingsFile);
