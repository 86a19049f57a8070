// Pixels of an X server's screen as colours, on a true-colour visual or a colour map.
#pragma once

#include <X11/Xlib.h>

#include "Pixels.h"

namespace support {

// The box of the root window; empty when the server refused it (outside the screen).
Image GrabRoot(Display* display, int x, int y, int width, int height);

}  // namespace support
