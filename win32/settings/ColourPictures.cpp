// The swatches and the gradient: their paint and the gradient's mouse.
#include "win32/settings/ColourPictures.h"

#include <windowsx.h>

#include <cstdint>
#include <vector>

#include "paint/Canvas.h"
#include "settings/MouseCodes.h"
#include "win32/platform/DeviceContexts.h"
#include "win32/platform/DibSection.h"
#include "win32/platform/PackedColorRef.h"
#include "win32/platform/UniqueHandle.h"
#include "win32/platform/WindowClass.h"

namespace {

// The button a press message names.
MouseButtons Pressed(UINT message) {
    switch (message) {
        case WM_RBUTTONDOWN:
            return MouseButtons{false, true, false};
        case WM_MBUTTONDOWN:
            return MouseButtons{false, false, true};
        default:
            return MouseButtons{true, false, false};
    }
}

MouseButtons Held(WPARAM keys) {
    return MouseButtons{(keys & MK_LBUTTON) != 0, (keys & MK_RBUTTON) != 0,
                        (keys & MK_MBUTTON) != 0};
}

ShiftKeys Shifts(WPARAM keys) {
    return ShiftKeys{(keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, GetKeyState(VK_MENU) < 0};
}

}  // namespace

Status ColourPictures::Register(HINSTANCE instance) {
    WNDCLASSEXW swatch{};
    swatch.cbSize = sizeof swatch;
    swatch.lpfnWndProc = SwatchProc;
    swatch.hInstance = instance;
    swatch.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    swatch.hbrBackground = nullptr;  // painted whole in WM_PAINT
    swatch.lpszClassName = kSwatchClass;
    WNDCLASSEXW gradient = swatch;
    gradient.lpfnWndProc = GradientProc;
    gradient.lpszClassName = kGradientClass;
    if (const Status registered = RegisterWindowClass(swatch); !registered) return registered;
    return RegisterWindowClass(gradient);
}

LRESULT CALLBACK ColourPictures::SwatchProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    const auto* self = ObjectOf<ColourPictures>(window, message, lParam);
    if (message == WM_PAINT && self != nullptr) {
        self->PaintSwatch(window);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

void ColourPictures::PaintSwatch(HWND swatch) const {
    const PaintDc paint(swatch);
    const std::optional<ControlId> id = controls_.IdOf(swatch);
    const COLORREF colour = id ? FromPacked(form_.BackColour(*id)) : GetSysColor(COLOR_BTNFACE);
    RECT client;
    GetClientRect(swatch, &client);
    const UniqueBrush brush(CreateSolidBrush(colour));
    FillRect(paint.Get(), &client, brush.get());
}

LRESULT CALLBACK ColourPictures::GradientProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    auto* self = ObjectOf<ColourPictures>(window, message, lParam);
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    // Client coordinates are image pixels: the sunken border is outside the client area.
    const double x = GET_X_LPARAM(lParam);
    const double y = GET_Y_LPARAM(lParam);
    switch (message) {
        case WM_PAINT:
            self->PaintGradient(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            self->form_.GradientPicture_MouseDown(ButtonCode(Pressed(message)),
                                                  ShiftCode(Shifts(wParam)), x, y);
            return 0;
        case WM_MOUSEMOVE:
            self->form_.GradientPicture_MouseMove(ButtonCode(Held(wParam)),
                                                  ShiftCode(Shifts(wParam)), x, y);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

void ColourPictures::PaintGradient(HWND gradient) const {
    const PaintDc paint(gradient);
    const GradientPixels& pixels = form_.GradientImage();
    std::vector<uint32_t> bits(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        bits[i] = PixelOfPacked(pixels[i]);
    const BITMAPINFO info = TopDownBitmapInfo(PixelSize{kGradientWidth, kGradientHeight});
    SetDIBitsToDevice(paint.Get(), 0, 0, kGradientWidth, kGradientHeight, 0, 0, 0, kGradientHeight,
                      bits.data(), &info, DIB_RGB_COLORS);
}
