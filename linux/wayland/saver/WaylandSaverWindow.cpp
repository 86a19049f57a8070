// The saver form's window operations on Wayland.
#include "wayland/saver/WaylandSaverWindow.h"

#include <QGuiApplication>
#include <chrono>
#include <utility>

#include "qtlayer/QtPixels.h"
#include "saver/EndingKey.h"
#include "wayland/platform/WaylandConnection.h"
#include "wayland/snapshot/ScreenCopy.h"

namespace {

// How long the second snapshot waits for the surfaces to be on the screen with the first, and
// the first show for the compositor to say where the pointer is.
constexpr std::chrono::milliseconds kShowLimit{1000};

OutputSurface::Role RoleOf(WaylandSurface surface) {
    switch (surface) {
        case WaylandSurface::Overlay:
            return OutputSurface::Role::Overlay;
        case WaylandSurface::Background:
            return OutputSurface::Role::Background;
        case WaylandSurface::FullScreen:
            return OutputSurface::Role::FullScreen;
        case WaylandSurface::Window:
            break;
    }
    return OutputSurface::Role::Window;
}

KeyboardFocus::SurfaceId SurfaceId(wl_surface* surface) {
    return reinterpret_cast<KeyboardFocus::SurfaceId>(surface);
}

}  // namespace

WaylandSaverWindow::WaylandSaverWindow(WaylandConnection& connection, WaylandSurface surface,
                                       Variables& variables, PointerCounter& pointer,
                                       std::function<void(int)> endProgram, WarningSink warn)
    : connection_(connection),
      surface_(surface),
      endProgram_(std::move(endProgram)),
      warn_(warn),
      screen_(*this),
      scene_(variables, metrics_, screen_, warn),
      cover_(
          connection, RoleOf(surface), kTryOutSize,
          [this](const Canvas& pixels, PixelPoint origin, double scale,
                 const std::vector<QRect>& rects) { PaintRects(pixels, origin, scale, rects); },
          [this] { AreaChanged(); }, [this] { form_.Form_Unload(); }, warn),
      reports_(connection, cover_,
               [this](PointerPlace at, PointerMover by) { form_.Form_MouseMove(at, by); }),
      input_(connection,
             SeatInput::Handlers{
                 [this](KeyKind kind, const std::string& text) {
                     if (EndsSaver(kind, text)) form_.Form_KeyPress();
                 },
                 [this](wl_surface* on, int32_t x, int32_t y) { reports_.Report(on, x, y); },
                 [this] { form_.Form_MouseUp(); },
                 [this](wl_surface* on) {
                     form_.KeyboardEntered(SurfaceId(on), input_.PointerInside());
                 },
                 [this] { form_.KeyboardLeft(); },
                 [this](bool present) { form_.KeyboardAttached(present); },
             }),
      // Input first, straight from the compositor's socket, then whatever Qt has waiting.
      loop_(form_, QtSaverLoop::Platform{[this] { connection_.Dispatch(); },
                                         [this] { return cover_.RefreshRateHz(); }}),
      form_(*this, loop_, *this, variables, pointer, scene_.field, warn) {
    // Surfaces are in the compositor's logical pixels, at the density twips take by default.
    const QSize area = cover_.AreaSize();
    metrics_.geometry = QRect(QPoint(0, 0), area);
    if (surface_ == WaylandSurface::Background) form_.HostMode();
    if (surface_ == WaylandSurface::Window) form_.WindowedMode();
    // Where the keyboard is tells the form of a screen locker.
    form_.KeyboardAttached(input_.HasKeyboard());
    cover_.OnSurfacesChanged([this](wl_surface* surface, bool mapped) {
        if (mapped) {
            form_.SurfaceMapped();
        } else {
            form_.SurfaceGone(SurfaceId(surface));
        }
    });
    // Compositors tell no monitor's power, but hold back the frames of one that is off.
    loop_.AskMonitorPower([this] { return cover_.MonitorPowers(); });
    connection_.OnBroken([this] {
        warn_("the Wayland compositor closed the connection; ending");
        EndProgram(1);
    });
}

WaylandSaverWindow::~WaylandSaverWindow() {
    connection_.OnBroken({});
}

void WaylandSaverWindow::Show() {
    cover_.Show();
    cover_.Present();
    if (shown_) return;
    shown_ = true;
    // Wayland tells the pointer's place only when it enters a surface of ours, once the surface
    // is on the screen: the first show waits for that, so the form starts from the place the
    // pointer has and a report of it is no movement.
    if (form_.Hosted() || form_.Windowed() || !cover_.HasSurfaces()) return;
    const auto deadline = std::chrono::steady_clock::now() + kShowLimit;
    while (input_.HasPointer() && !input_.PointerInside()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !connection_.Dispatch(left)) break;
    }
}

bool WaylandSaverWindow::SetTopmost() {
    // The overlay layer is above every window by its nature; a toplevel set full screen is
    // shown above the others by the compositor.
    return surface_ == WaylandSurface::Overlay || surface_ == WaylandSurface::FullScreen;
}

Status WaylandSaverWindow::TakeSnapshot() {
    Outcome<DesktopPicture> picture = CopyOutputs(connection_);
    ReturnFreedMemory();
    if (!picture) return Status::Failure(picture.Reason());
    painter_.SetPicture(std::move(picture).Value());  // releases the earlier one
    ReturnFreedMemory();
    cover_.DamageAll();
    return Succeeded();
}

bool WaylandSaverWindow::WaitUntilShown() {
    cover_.DamageAll();
    cover_.Present();
    return cover_.WaitUntilShown(kShowLimit);
}

void WaylandSaverWindow::PaintFrame() {
    const std::vector<QRect>& ink = scene_.renderer.TakeInkDamage(scene_.field);
    if (ink.empty()) return;
    for (const QRect& r : ink)
        inkPixels_ += static_cast<int64_t>(r.width()) * r.height();
    cover_.Damage(ink);
    cover_.Present();
}

void WaylandSaverWindow::Repaint() {
    scene_.renderer.TakeInkDamage(scene_.field);
    UpdateLabel();
    cover_.DamageAll();
    cover_.Present();
}

FrameFigures WaylandSaverWindow::Figures() const {
    FrameFigures figures = cover_.Figures();
    figures.inkPixels = inkPixels_;
    return figures;
}

void WaylandSaverWindow::EndProgram(int status) {
    loop_.StopFrames();
    endProgram_(status);
}

void WaylandSaverWindow::AreaChanged() {
    // Outputs that only moved within the same area, or a new primary, move the name and are
    // painted anew all the same.
    metrics_.geometry = QRect(QPoint(0, 0), cover_.AreaSize());
    reports_.OutputsChanged();
    input_.ReapplyCursor();
    form_.SurfaceResized();
}

void WaylandSaverWindow::UpdateLabel() {
    const AuthorLabel& label = form_.Author();
    painter_.SetLabel(label.visible ? label.Pixels(metrics_.scale) : PixelRect{},
                      QString::fromStdString(label.caption), QGuiApplication::font(),
                      FromPacked(label.foreColour), metrics_.scale);
}

void WaylandSaverWindow::PaintRects(const Canvas& pixels, PixelPoint origin, double scale,
                                    const std::vector<QRect>& rects) {
    painter_.Paint(pixels, origin, scale, rects, scene_.renderer);
}
