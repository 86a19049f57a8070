// The saver form's window operations on Wayland.
#include "wayland/saver/WaylandSaverWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <chrono>

#include "qt/platform/PackedQColor.h"
#include "wayland/platform/WaylandConnection.h"
#include "wayland/snapshot/ScreenCopy.h"

namespace {

// The window --window opens until the compositor picks a size, in pixels.
constexpr QSize kTryOutSize{640, 480};
// How long the second snapshot waits for the surfaces to be on the screen with the first.
constexpr std::chrono::milliseconds kShowLimit{1000};

OutputSurface::Role RoleOf(WaylandSaverWindow::Surface surface) {
    switch (surface) {
        case WaylandSaverWindow::Surface::Overlay:
            return OutputSurface::Role::Overlay;
        case WaylandSaverWindow::Surface::Background:
            return OutputSurface::Role::Background;
        case WaylandSaverWindow::Surface::FullScreen:
            return OutputSurface::Role::FullScreen;
        case WaylandSaverWindow::Surface::Window:
            break;
    }
    return OutputSurface::Role::Window;
}

}  // namespace

WaylandSaverWindow::WaylandSaverWindow(WaylandConnection& connection, Surface surface,
                                       Variables& variables, PointerCounter& pointer,
                                       std::function<void(int)> endProgram, WarningSink warn)
    : connection_(connection),
      surface_(surface),
      endProgram_(std::move(endProgram)),
      warn_(warn),
      scene_(variables, metrics_, warn),
      cover_(
          connection, RoleOf(surface), kTryOutSize,
          [this](QImage& image, QPoint origin, const std::vector<QRect>& rects) {
              PaintRects(image, origin, rects);
          },
          [this] { AreaChanged(); }, [this] { form_.Form_Unload(); }, warn),
      input_(connection, SeatInput::Handlers{
                             [this](KeyKind kind, const std::string& text) {
                                 if (EndsSaver(kind, text)) form_.Form_KeyPress();
                             },
                             [this] { form_.Form_MouseMove(); },
                             [this] { form_.Form_MouseUp(); },
                         }),
      form_(*this, variables, pointer, scene_.field, warn) {
    // Surfaces are in the compositor's logical pixels, 15 twips each as on a 96 DPI screen.
    const QSize area = cover_.AreaSize();
    metrics_.geometry = QRect(QPoint(0, 0), area);
    if (surface_ == Surface::Background) form_.HostMode();
    if (surface_ == Surface::Window) form_.WindowedMode();

    Timer1_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&Timer1_, &QTimer::timeout, [this] { form_.Timer1_Timer(); });
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frameTimer_, &QTimer::timeout, [this] { form_.Frame(); });
    clock_.start();
    connection_.OnBroken([this] {
        if (warn_) warn_("the Wayland compositor closed the connection; ending");
        EndProgram(1);
    });
}

WaylandSaverWindow::~WaylandSaverWindow() {
    connection_.OnBroken({});
}

void WaylandSaverWindow::Show() {
    cover_.Show();
    cover_.Present();
}

bool WaylandSaverWindow::SetTopmost() {
    // The overlay layer is above every window by its nature; a toplevel set full screen is
    // shown above the others by the compositor.
    return surface_ == Surface::Overlay || surface_ == Surface::FullScreen;
}

double WaylandSaverWindow::NameCornerXTwips() const {
    return cover_.NameCorner().x() * metrics_.twipsPerPixelX;
}

double WaylandSaverWindow::NameCornerYTwips() const {
    return cover_.NameCorner().y() * metrics_.twipsPerPixelY;
}

void WaylandSaverWindow::SetBackColour(int32_t packedColour) {
    painter_.SetBackColour(FromPacked(packedColour));
}

Status WaylandSaverWindow::TakeSnapshot() {
    Outcome<PicturePtr> picture = CopyOutputs(connection_);
    if (!picture) return Status::Failure(picture.Reason());
    painter_.SetPicture(std::move(picture).Value());  // releases the earlier one
    cover_.DamageAll();
    return Succeeded();
}

bool WaylandSaverWindow::WaitUntilShown() {
    cover_.DamageAll();
    cover_.Present();
    return cover_.WaitUntilShown(kShowLimit);
}

void WaylandSaverWindow::PointerVisibilityChanged(bool visible) {
    input_.SetPointerHidden(!visible);
}

void WaylandSaverWindow::ProcessPendingEvents() {
    // Input first, straight from the compositor's socket, then whatever Qt has waiting.
    connection_.Dispatch();
    QCoreApplication::processEvents();
}

void WaylandSaverWindow::PaintFrame() {
    const std::vector<QRect>& ink = scene_.renderer.TakeInkDamage(scene_.field);
    if (ink.empty()) return;
    cover_.Damage(ink);
    cover_.Present();
}

void WaylandSaverWindow::Repaint() {
    scene_.renderer.TakeInkDamage(scene_.field);
    UpdateLabel();
    cover_.DamageAll();
    cover_.Present();
}

double WaylandSaverWindow::MonotonicMs() const {
    return static_cast<double>(clock_.nsecsElapsed()) / 1e6;
}

void WaylandSaverWindow::EndProgram(int status) {
    frameTimer_.stop();
    if (endProgram_) endProgram_(status);
}

void WaylandSaverWindow::AreaChanged() {
    const QSize area = cover_.AreaSize();
    if (area == metrics_.geometry.size()) {
        // The outputs moved within the same area, or one changed place: paint them anew.
        if (!form_.WaitingForSurface()) Repaint();
        return;
    }
    metrics_.geometry = QRect(QPoint(0, 0), area);
    form_.SurfaceResized();
}

void WaylandSaverWindow::UpdateLabel() {
    const AuthorLabel& label = form_.Author();
    const QRect box = label.visible
                          ? QRect(metrics_.ToPixelsX(label.left), metrics_.ToPixelsY(label.top),
                                  metrics_.ToPixelsX(label.width), metrics_.ToPixelsY(label.height))
                          : QRect();
    painter_.SetLabel(box, QString::fromStdString(label.caption), QGuiApplication::font(),
                      FromPacked(label.foreColour));
}

void WaylandSaverWindow::PaintRects(QImage& image, QPoint origin, const std::vector<QRect>& rects) {
    QRect bounds;
    for (const QRect& r : rects)
        bounds |= r;
    painter_.Paint(image, origin, rects,
                   scene_.renderer.Placements(bounds.translated(origin), scene_.field));
}
