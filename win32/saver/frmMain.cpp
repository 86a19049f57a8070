// The saver window: the form's window operations and the translation of its messages.
#include "win32/saver/frmMain.h"

#include <windowsx.h>

#include <utility>

#include "win32/platform/DeviceContexts.h"
#include "win32/platform/WindowClass.h"
#include "win32/platform/WindowDpi.h"
#include "win32/snapshot/DesktopSnapshot.h"

namespace {

constexpr wchar_t kClassName[] = L"GlimtuckSaver";

// DwmFlush where the system has it; never a dependency of the program.
void FlushComposition() {
    using Flush = HRESULT(WINAPI*)();
    const UniqueModule dwm(LoadLibraryW(L"dwmapi.dll"));
    if (dwm == nullptr) return;
    if (auto flush = reinterpret_cast<Flush>(
            reinterpret_cast<void*>(GetProcAddress(dwm.get(), "DwmFlush")))) {
        flush();
    }
}

}  // namespace

frmMain::frmMain(HINSTANCE instance, Variables& variables, PointerCounter& pointer,
                 WarningSink warn, bool countTicks)
    : instance_(instance),
      desktop_(ReadDesktopArea()),
      scale_(ScreenScale()),
      font_(instance, warn),
      sizes_(font_, scale_),
      screen_(*this),
      field_(variables, screen_, sizes_, random_, clock_, warn),
      loop_(countTicks),
      form_(*this, loop_, *this, variables, pointer, field_, warn),
      painter_(desktop_, scale_, field_, form_.Author(), warn) {
    loop_.Serve(form_);
}

Status frmMain::Create() {
    if (const Status ready = loop_.Ready(); !ready) return ready;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance_;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    if (const Status registered = RegisterWindowClass(wc); !registered) return registered;
    // A tool window has no task-bar button; topmost comes from the run path.
    const MonitorRect& area = desktop_.area;
    window_.reset(CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"Glimtuck", WS_POPUP, area.left,
                                  area.top, area.width, area.height, nullptr, nullptr, instance_,
                                  this));
    if (window_ == nullptr) return Status::Failure("the saver window could not be made");
    return Succeeded();
}

LRESULT CALLBACK frmMain::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    frmMain* self = ObjectOf<frmMain>(window, message, l);
    // Until CreateWindowExW has returned it, the window is left to the system.
    if (self == nullptr || self->Window() != window) return DefWindowProcW(window, message, w, l);
    return self->Handle(message, w, l);
}

LRESULT frmMain::Handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_CHAR:  // only keys that produce a character; Escape and Enter do
            form_.Form_KeyPress();
            return 0;
        case WM_MOUSEMOVE:
            form_.Form_MouseMove(PixelPoint{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            form_.Form_MouseUp();
            return 0;
        case WM_XBUTTONUP:
            form_.Form_MouseUp();
            return TRUE;
        case WM_CLOSE:
            form_.Form_Unload();
            return 0;
        case WM_SYSCOMMAND:
            if ((w & 0xFFF0) == SC_CLOSE) {
                form_.Form_Unload();
                return 0;
            }
            // No second saver over this one.
            if ((w & 0xFFF0) == SC_SCREENSAVE) return 0;
            break;
        case WM_DPICHANGED:
            Rescale(MessageScale(scale_, w));
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            const PaintDc paint(Window());
            painter_.PaintPart(paint.Get(), paint.Part());
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(Window(), message, w, l);
}

void frmMain::Rescale(const PixelScale& scale) {
    // The window keeps covering the desktop, whatever size the system suggests for it.
    if (scale == scale_) return;
    scale_ = scale;
    // Places and sizes stay in twips: a glyph's label, measured in points, covers the same twips
    // at every density and lands on the new pixels; the field's extent in twips follows the
    // scale, and its edge rules turn a glyph now beyond it back towards it. The sprites, made for
    // pixel sizes, are made anew; the name goes back into the corner.
    painter_.Rescaled();
    form_.SurfaceResized();
}

void frmMain::Show() {
    if (IsWindowVisible(Window())) return;
    ShowWindow(Window(), SW_SHOWNA);
    UpdateWindow(Window());
}

void frmMain::Hide() {
    ShowWindow(Window(), SW_HIDE);
}

bool frmMain::SetTopmost() {
    return SetWindowPos(Window(), HWND_TOPMOST, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != 0;
}

void frmMain::SetBackColour(int32_t packedColour) {
    painter_.SetBackColour(packedColour);
}

Status frmMain::TakeSnapshot() {
    Outcome<PictureRef> picture = SnapDesktop();
    if (!picture) return Status::Failure(picture.Reason());
    painter_.SetPicture(std::move(picture).Value());
    return Succeeded();
}

bool frmMain::WaitUntilShown() {
    if (!IsWindowVisible(Window())) return false;
    RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    GdiFlush();
    FlushComposition();
    return true;
}

std::optional<PointerPlace> frmMain::PointerPosition() const {
    POINT at{};
    if (!GetCursorPos(&at) || !ScreenToClient(window_.get(), &at)) return std::nullopt;
    return PixelPoint{at.x, at.y};
}

void frmMain::PointerVisibilityChanged(bool visible) {
    ShowCursor(visible ? TRUE : FALSE);
}

void frmMain::GrabInput() {
    SetForegroundWindow(Window());
    SetActiveWindow(Window());
    SetFocus(Window());
}

void frmMain::PaintFrame() {
    painter_.PaintFrame(Window());
}

void frmMain::Repaint() {
    painter_.Repaint();
    InvalidateRect(Window(), nullptr, FALSE);
}

void frmMain::EndProgram(int status) {
    loop_.End(status);
    ShowWindow(Window(), SW_HIDE);
}
