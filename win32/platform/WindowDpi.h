// The screen's density, and a window's under per-monitor DPI awareness: the calls Windows 10 has
// for it, looked up when used so the program still starts where they are missing, with the
// screen's density and the system-wide calls in their place.
#pragma once

#include <windows.h>

#include "geometry/Twips.h"

// The screen's logical DPI, read from its device context; 96 where it reports none.
PixelScale ScreenScale();
// The density a window is shown at: its monitor's, else the screen's.
PixelScale WindowScale(HWND window);
// The density a WM_DPICHANGED or WM_GETDPISCALEDSIZE names in its wParam for a window now at
// current: current itself when the message names none a monitor has.
PixelScale MessageScale(const PixelScale& current, WPARAM wParam);
// The whole window's size around a client area of this size, at a density.
SIZE FrameSize(SIZE client, DWORD style, DWORD exStyle, const PixelScale& scale);
// The system's font for message boxes at a density; false when the system gives none.
bool MessageFontAt(const PixelScale& scale, LOGFONTW& font);
