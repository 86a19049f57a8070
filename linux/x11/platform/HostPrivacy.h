// The screensaver host's privacy preference, read where its own savers read it: the X resource
// grabDesktopImages on the root window and the line of that name in ~/.xscreensaver.
#pragma once

#include <filesystem>
#include <optional>

// Whether the host lets a saver show a picture of the desktop. Reads $DISPLAY's root window
// and `settingsFile` (by default $HOME/.xscreensaver); a source that cannot be read says nothing.
bool HostAllowsDesktopImages(std::optional<std::filesystem::path> settingsFile = std::nullopt);
