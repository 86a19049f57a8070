// Reading XSCREENSAVER_WINDOW: the window a screensaver host asks the saver to draw into.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/Outcome.h"

inline constexpr const char* kHostWindowVariable = "XSCREENSAVER_WINDOW";

// The window id to draw into; no id when no host window is given (the saver runs full
// screen); the reason when the value names no X window (a Wayland token, garbage).
using HostWindowRequest = Outcome<std::optional<uint32_t>>;

// The variable's value as the host set it; nothing when it is not set. Hosts write the id in
// hexadecimal with "0x" or in decimal; blanks around it are ignored. An empty value is refused
// too: whoever set the variable expects the saver inside a window, perhaps over a locked screen,
// never a full-screen window of its own.
HostWindowRequest ParseHostWindow(std::optional<std::string_view> value);

// The same reading of any window id given as text; source names where it came from in the
// reason ("XSCREENSAVER_WINDOW=", "--window-id ").
Outcome<uint32_t> ParseWindowId(std::string_view value, std::string_view source);
