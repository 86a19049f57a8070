// The screen's density through GDI, per-monitor ones through user32's late calls.
#include "win32/platform/WindowDpi.h"

#include <cmath>

#include "win32/platform/DeviceContexts.h"

namespace {

// Works out window scales, frame sizes and the message font for a density, preferring user32's
// per-DPI functions. User32 looks each one up by name at the time of use and gives null where it
// is missing, so callers test the pointer and turn to an older call.
template <typename Function>
Function* User32(const char* name) {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

// Rounds rather than truncates, so a density computed as 143.999 asks for 144, not 143.
UINT DpiOf(double dpi) {
    return static_cast<UINT>(std::lround(dpi));
}

}  // namespace

PixelScale ScreenScale() {
    const WindowDc screen(nullptr);
    if (!screen) return PixelScale{};
    return PixelScale::FromDpi(GetDeviceCaps(screen.Get(), LOGPIXELSX),
                               GetDeviceCaps(screen.Get(), LOGPIXELSY));
}

PixelScale WindowScale(HWND window) {
    if (auto* forWindow = User32<decltype(GetDpiForWindow)>("GetDpiForWindow")) {
        if (const UINT dpi = forWindow(window); dpi != 0) return PixelScale::FromDpi(dpi, dpi);
    }
    return ScreenScale();
}

PixelScale MessageScale(const PixelScale& current, WPARAM wParam) {
    return current.AfterDpiChange(LOWORD(wParam), HIWORD(wParam));
}

SIZE FrameSize(SIZE client, DWORD style, DWORD exStyle, const PixelScale& scale) {
    RECT frame{0, 0, client.cx, client.cy};
    auto* forDpi = User32<decltype(AdjustWindowRectExForDpi)>("AdjustWindowRectExForDpi");
    if (forDpi == nullptr || !forDpi(&frame, style, FALSE, exStyle, DpiOf(scale.dpiY))) {
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    // The frame grows outwards from the client area, so left and top can be negative: an 800-pixel
    // client with 8-pixel borders runs from -8 to 808, 816 wide.
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

bool MessageFontAt(const PixelScale& scale, LOGFONTW& font) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    auto* forDpi = User32<decltype(SystemParametersInfoForDpi)>("SystemParametersInfoForDpi");
    const bool read =
        forDpi != nullptr
            ? forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, DpiOf(scale.dpiY)) != 0
            : SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != 0;
    if (read) font = metrics.lfMessageFont;
    return read;
}
