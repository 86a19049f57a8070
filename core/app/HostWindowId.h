// Reading XSCREENSAVER_WINDOW: the window a screensaver host asks the saver to draw into.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* kHostWindowVariable = "XSCREENSAVER_WINDOW";

struct HostWindowRequest {
    enum class Kind {
        None,     // no host window given: the saver runs full screen
        Window,   // draw into the window `id`
        Invalid,  // a value that names no X window (a Wayland token, garbage): `problem` says why
    };
    Kind kind = Kind::None;
    uint32_t id = 0;
    std::string problem;
};

// The variable's value as the host set it; nothing when it is not set. Hosts write the id in
// hexadecimal with "0x" or in decimal; blanks around it are ignored. An empty value is refused
// too: whoever set the variable expects the saver inside a window, perhaps over a locked screen,
// never a full-screen window of its own.
HostWindowRequest ParseHostWindow(std::optional<std::string_view> value);
