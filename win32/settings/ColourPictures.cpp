// The swatches and the gradient: their paint and the gradient's mouse.
#include "win32/settings/ColourPictures.h"

#include <windowsx.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "paint/Canvas.h"
#include "settings/GradientView.h"
#include "settings/MouseCodes.h"
#include "win32/platform/DeviceContexts.h"
#include "win32/platform/DibSection.h"
#include "win32/platform/UniqueHandle.h"
#include "win32/platform/WindowClass.h"

namespace {

// Packed colours keep red in the lowest byte, as GDI's do.
COLORREF FromPacked(int32_t packed) {
    return static_cast<COLORREF>(packed) & 0xFFFFFF;
}

// The button a press message names.
MouseButtons Pressed(UINT message) {
    // GradientProc calls this for its three button-down messages only, so the default case is the
    // left button.
    switch (message) {
        case WM_RBUTTONDOWN:
            return MouseButtons{false, true, false};
        case WM_MBUTTONDOWN:
            return MouseButtons{false, false, true};
        default:
            return MouseButtons{true, false, false};
    }
}

// A move's wParam has one flag per button, so several can be held at once: MK_LBUTTON with
// MK_RBUTTON gives true, true, false, and a move with nothing pressed gives three falses.
MouseButtons Held(WPARAM keys) {
    return MouseButtons{(keys & MK_LBUTTON) != 0, (keys & MK_RBUTTON) != 0,
                        (keys & MK_MBUTTON) != 0};
}

ShiftKeys Shifts(WPARAM keys) {
    // A mouse message's wParam has flags for Shift and Ctrl but none for Alt, so Alt comes from
    // the key state, which is negative while the key is down.
    return ShiftKeys{(keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, GetKeyState(VK_MENU) < 0};
}

// The gradient as its client area shows it.
GradientView ViewOf(HWND gradient) {
    // A client rectangle starts at 0, 0, so its right and bottom are its width and height.
    // Painting and mouse handling both measure it afresh here, so they agree after the control is
    // resized.
    RECT client;
    GetClientRect(gradient, &client);
    return GradientView(PixelSize{client.right, client.bottom});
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
    // Copied once the shared fields are set; only the procedure and the name differ. The null
    // background must hold for both, as both procedures answer WM_ERASEBKGND themselves.
    WNDCLASSEXW gradient = swatch;
    gradient.lpfnWndProc = GradientProc;
    gradient.lpszClassName = kGradientClass;
    if (const Status registered = RegisterWindowClass(swatch); !registered) return registered;
    return RegisterWindowClass(gradient);
}

LRESULT CALLBACK ColourPictures::SwatchProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    // Can be null, and then even WM_PAINT goes to the default procedure, as there is no form to
    // ask for a colour.
    const auto* self = ObjectOf<ColourPictures>(window, message, lParam);
    if (message == WM_PAINT && self != nullptr) {
        self->PaintSwatch(window);
        return 0;
    }
    // Nonzero tells the system that the erasing is done; the paint covers the whole client area,
    // so erasing first would only flicker.
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

void ColourPictures::PaintSwatch(HWND swatch) const {
    const PaintDc paint(swatch);
    const std::optional<ControlId> id = controls_.IdOf(swatch);
    // A window that the controls do not know has no colour in the form and is filled with the
    // system's button face.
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
    // The sunken border is outside the client area; inside, the image pixel shown under the
    // pointer is the one the form is told of.
    const auto at = [&] {
        // Called only in the mouse cases, as lParam holds a position only there. The macros keep
        // the sign, so a point left of or above the client area stays negative instead of becoming
        // a huge number.
        const PixelPoint p =
            ViewOf(window).ImagePixel(PixelPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return std::pair<double, double>(p.x, p.y);
    };
    switch (message) {
        case WM_PAINT:
            self->PaintGradient(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            const auto [x, y] = at();
            self->form_.GradientPicture_MouseDown(ButtonCode(Pressed(message)),
                                                  ShiftCode(Shifts(wParam)), x, y);
            return 0;
        }
        case WM_MOUSEMOVE: {
            const auto [x, y] = at();
            // Moves are passed on even with no button held; the form gets the button code and
            // decides.
            self->form_.GradientPicture_MouseMove(ButtonCode(Held(wParam)),
                                                  ShiftCode(Shifts(wParam)), x, y);
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

void ColourPictures::PaintGradient(HWND gradient) const {
    const PaintDc paint(gradient);
    // Enlarged here, pixel for pixel as the view has it, never by a stretch of the system's.
    const GradientView view = ViewOf(gradient);
    const std::vector<int32_t> shown = view.Pixels(form_.GradientImage());
    // One 32-bit value per shown pixel, in the order the view gives them, converted from the
    // form's packed colours below.
    std::vector<uint32_t> bits(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        bits[i] = PixelOfPacked(shown[i]);
    const PixelSize size = view.Shown();
    const BITMAPINFO info = TopDownBitmapInfo(size);
    // All rows go in one call: start row 0, row count the full height. The header describes a
    // top-down bitmap, so the first row of bits lands at the top.
    SetDIBitsToDevice(paint.Get(), 0, 0, static_cast<DWORD>(size.width),
                      static_cast<DWORD>(size.height), 0, 0, 0, static_cast<UINT>(size.height),
                      bits.data(), &info, DIB_RGB_COLORS);
}
