// The screen's metrics through GDI.
#include "win32/platform/ScreenMetrics.h"

#include <windows.h>

#include "win32/platform/DeviceContexts.h"

PixelScale ScreenScale() {
    const WindowDc screen(nullptr);
    if (!screen) return PixelScale{};
    return PixelScale::FromDpi(GetDeviceCaps(screen.Get(), LOGPIXELSX),
                               GetDeviceCaps(screen.Get(), LOGPIXELSY));
}

double ScreenRefreshHz() {
    const WindowDc screen(nullptr);
    const int hz = screen ? GetDeviceCaps(screen.Get(), VREFRESH) : 0;
    // 0 and 1 stand for the hardware's default rate: unknown.
    return hz > 1 ? hz : 0.0;
}
