// The saver window on Qt: the form's window and loop operations, and Qt's events to the form.
#include "x11/saver/frmMain.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "app/Variables.h"
#include "qtlayer/QtPixels.h"
#include "qtlayer/X11Connection.h"
#include "saver/EndingKey.h"
#include "x11/platform/DesktopArea.h"
#include "x11/platform/DisplayPower.h"
#include "x11/platform/X11Server.h"
#include "x11/saver/FrameContent.h"
#include "x11/saver/HostSurface.h"
#include "x11/saver/KeyKindOf.h"
#include "x11/saver/QtPaint.h"
#include "x11/saver/ServerPaint.h"
#include "x11/snapshot/DesktopSnapshot.h"

namespace {

// How long the second snapshot waits for the window to be on the screen with the first.
constexpr std::chrono::milliseconds kPaintLimit{1000};

}  // namespace

frmMain::frmMain(Variables& variables, PointerCounter& pointer, std::function<void(int)> endProgram,
                 WarningSink warn, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
      endProgram_(std::move(endProgram)),
      warn_(warn),
      metrics_(DesktopAreaMetrics()),
      screen_(*this),
      scene_(variables, metrics_, screen_, warn),
      loop_(form_),
      form_(*this, loop_, *this, variables, pointer, scene_.field, warn),
      content_(scene_, form_, metrics_),
      desktop_(metrics_, *this, form_),
      painter_(std::make_unique<QtPaint>(*this, content_)),
      grabs_(*this, form_),
      tickReport_(form_) {
    // Window lists and screen readers show the window by its title: the program's name.
    setWindowTitle(QStringLiteral("Glimtuck"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // DPMS announces nothing: the loop asks for it, on a server that can tell.
    if (DpmsCapable(X11Connection())) {
        loop_.AskMonitorPower([] { return DpmsMonitorPower(X11Connection()); });
    }
}

frmMain::~frmMain() {
    // The host's window is the parent of ours: let go of it while this window is whole.
    host_.reset();
}

void frmMain::WatchDesktopArea() {
    if (Hosted() || form_.Windowed()) return;
    desktop_.Follow();
}

Status frmMain::UseHostWindow(WId host, QSize size, PicturePtr hostPicture) {
    std::unique_ptr<QWindow> wrapped(QWindow::fromWinId(host));
    if (!wrapped) return Status::Failure("cannot draw into the host's window");
    UseHostWindow(std::move(wrapped), size, std::move(hostPicture));
    return Succeeded();
}

void frmMain::UseHostWindow(std::unique_ptr<QWindow> host, QSize size, PicturePtr hostPicture) {
    host_ = std::make_unique<HostSurface>(*this, std::move(host), std::move(hostPicture));
    metrics_.geometry = QRect(QPoint(0, 0), host_->LogicalSize(size));
    form_.HostMode();
}

void frmMain::UseOwnWindow(QSize size) {
    setWindowFlags(Qt::Window);
    metrics_.geometry = QRect(QPoint(0, 0), size);
    form_.WindowedMode();
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The user resized the window: the surface, and the glyphs' edges with it, follow.
    if (!form_.Windowed() || form_.Ended() || size().isEmpty() ||
        size() == metrics_.geometry.size()) {
        return;
    }
    metrics_.geometry = QRect(QPoint(0, 0), size());
    form_.SurfaceResized();
}

void frmMain::HostResized(QSize size) {
    if (!Hosted() || form_.Ended() || size.isEmpty()) return;
    metrics_.geometry = QRect(QPoint(0, 0), host_->LogicalSize(size));
    setGeometry(metrics_.geometry);
    if (host_->HasPicture() && content_.Picture()) {
        content_.SetPicture(host_->PictureFor(metrics_.geometry.size()));
    }
    form_.SurfaceResized();
}

void frmMain::Show() {
    // Without a window manager a full-screen request does nothing: set the geometry as well.
    // A window of its own keeps the place the window manager gives it. With no screen output
    // active one pixel is mapped, so the grabs still take.
    if (form_.Windowed()) {
        resize(metrics_.geometry.size());
    } else {
        setGeometry(metrics_.geometry.isEmpty() ? QRect(metrics_.geometry.topLeft(), QSize(1, 1))
                                                : metrics_.geometry);
    }
    if (isVisible()) return;
    ChoosePaintPath();
    show();
    if (!Hosted()) activateWindow();
}

void frmMain::Hide() {
    hide();
}

bool frmMain::SetTopmost() {
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing flags hides a shown window; the stay-on-top request must not change that.
    if (wasVisible && !isVisible()) show();
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

PixelPoint frmMain::NameCorner() const {
    if (Hosted() || form_.Windowed()) return SaverWindow::NameCorner();
    return desktop_.NameCorner();
}

void frmMain::SetBackColour(int32_t packedColour) {
    content_.SetBackColour(FromPacked(packedColour));
}

Status frmMain::TakeSnapshot() {
    // A hosted saver's screen is covered by the host already: only the host's own picture is
    // the desktop; a copy of the screen would show the host's covering window or its dialog.
    if (Hosted()) {
        if (!host_->HasPicture())
            return Status::Failure("the host keeps no picture of the desktop");
        content_.SetPicture(host_->PictureFor(metrics_.geometry.size()));
        return Succeeded();
    }
    Outcome<PicturePtr> picture = SnapDesktop();
    if (!picture) return Status::Failure(picture.Reason());
    content_.SetPicture(std::move(picture).Value());  // releases the earlier one
    return Succeeded();
}

bool frmMain::WaitUntilShown() {
    // A compositing manager may still be fading the window in, so a copy now would hold a
    // blend of the back colour: the window is not yet shown as it finally looks.
    if (!Hosted() && CompositorRunning()) return false;
    return static_cast<bool>(PaintAndSync(*this, kPaintLimit));
}

std::optional<PointerPlace> frmMain::PointerPosition() const {
    const QPoint at = mapFromGlobal(QCursor::pos());
    return PixelPoint{at.x(), at.y()};
}

void frmMain::PointerVisibilityChanged(bool visible) {
    if (visible) {
        unsetCursor();
    } else {
        setCursor(Qt::BlankCursor);
    }
}

void frmMain::GrabInput() {
    // Movements end the saver from now on: the user's are told from the window system's.
    deviceMotions_.Start();
    grabs_.Start();
}

void frmMain::PaintFrame() {
    // At once, so the places just taken as painted are painted before the next tick.
    painter_->PaintChanges();
}

void frmMain::Repaint() {
    scene_.renderer.TakeDamage(scene_.field);
    update();
}

void frmMain::EndProgram(int status) {
    grabs_.Stop();
    loop_.StopFrames();
    if (endProgram_) endProgram_(status);
}

void frmMain::ChoosePaintPath() {
    if (paintPathChosen_) return;
    paintPathChosen_ = true;
    using Server = Outcome<std::unique_ptr<ServerPaint>>;
    Server server = qEnvironmentVariable("GLIMTUCK_RENDER") == QLatin1String("qt")
                        ? Server::Failure("GLIMTUCK_RENDER=qt")
                        : ServerPaint::For(*this, content_);
    if (!server) {
        warn_("frames painted by Qt: " + server.Reason());
        return;
    }
    painter_ = std::move(server).Value();
    setAttribute(Qt::WA_PaintOnScreen);
}

QPaintEngine* frmMain::paintEngine() const {
    return painter_ && !painter_->UsesQtPainter() ? nullptr : QWidget::paintEngine();
}

void frmMain::paintEvent(QPaintEvent* event) {
    painter_->PaintRegion(event->region());
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    // Only keys that type a character count; Delete, arrows and function keys give none.
    if (EndsSaver(KeyKindOf(*event), event->text().toStdString())) form_.Form_KeyPress();
}

void frmMain::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const std::optional<bool> byDevice = deviceMotions_.MadeByADevice(event->timestamp());
    const PointerMover by = !byDevice   ? PointerMover::Unknown
                            : *byDevice ? PointerMover::Device
                                        : PointerMover::WindowSystem;
    form_.Form_MouseMove(PixelPoint{at.x(), at.y()}, by);
}

void frmMain::mouseReleaseEvent(QMouseEvent*) {
    form_.Form_MouseUp();
}

void frmMain::closeEvent(QCloseEvent* event) {
    event->accept();
    form_.Form_Unload();
}
