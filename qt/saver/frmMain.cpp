// The saver window on Qt: the form's window operations and the paint.
#include "qt/saver/frmMain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <chrono>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <string>
#include <utility>

#include "app/Variables.h"
#include "qt/platform/Compositor.h"
#include "qt/platform/InputGrab.h"
#include "qt/platform/PackedQColor.h"
#include "qt/platform/PaintSync.h"
#include "qt/saver/KeyKindOf.h"
#include "qt/saver/XRenderFrames.h"
#include "qt/snapshot/DesktopSnapshot.h"
#include "saver/EndingKey.h"

namespace {

// Another client may hold a grab (a menu, a key still down, a program that never lets go):
// keep trying while the saver runs, so no key meant for it reaches another window.
constexpr int kGrabRetryMs = 50;
// How long the second snapshot waits for the window to be on the screen with the first.
constexpr std::chrono::milliseconds kPaintLimit{1000};

// Large images freed (a screen's copy, its transfer) leave the allocator's heaps resident
// until they are handed back to the system.
void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace

frmMain::frmMain(Variables& variables, PointerCounter& pointer, std::function<void(int)> endProgram,
                 WarningSink warn, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
      endProgram_(std::move(endProgram)),
      warn_(warn),
      metrics_(DesktopAreaMetrics()),
      scene_(variables, metrics_, warn),
      form_(*this, *this, *this, variables, pointer, scene_.field, warn),
      tickReport_(form_) {
    // Window lists and screen readers show the window by its title: the program's name.
    setWindowTitle(QStringLiteral("Glimtuck"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    authorColour_ = FromPacked(form_.Author().foreColour);

    timer1_.setTimerType(Qt::PreciseTimer);
    connect(&timer1_, &QTimer::timeout, this, [this] { form_.Timer1_Timer(); });

    grabRetry_.setInterval(kGrabRetryMs);
    connect(&grabRetry_, &QTimer::timeout, this, &frmMain::TryGrab);

    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { form_.Frame(); });
    clock_.start();
}

frmMain::~frmMain() {
    // The host's window is the parent of ours: let go of it before it is released.
    if (hostWindow_ && windowHandle() != nullptr) {
        hide();
        windowHandle()->setParent(nullptr);
    }
}

void frmMain::WatchDesktopArea() {
    if (Hosted() || form_.Windowed()) return;
    connect(&areaWatch_, &DesktopAreaWatch::Changed, this, &frmMain::DesktopAreaChanged,
            Qt::UniqueConnection);
}

bool frmMain::UseHostWindow(WId host, QSize size, PicturePtr hostPicture) {
    std::unique_ptr<QWindow> wrapped(QWindow::fromWinId(host));
    if (!wrapped) return false;
    UseHostWindow(std::move(wrapped), size, std::move(hostPicture));
    return true;
}

void frmMain::UseHostWindow(std::unique_ptr<QWindow> host, QSize size, PicturePtr hostPicture) {
    hostWindow_ = std::move(host);
    // Input passes through to the host's window: the host owns keyboard and pointer.
    setWindowFlags(windowFlags() | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
    winId();
    windowHandle()->setParent(hostWindow_.get());
    hostPicture_ = std::move(hostPicture);
    metrics_.geometry = QRect(QPoint(0, 0), LogicalSize(size));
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

QSize frmMain::LogicalSize(QSize devicePixels) const {
    // The host measures in device pixels, Qt's geometry is in logical ones; round up so a
    // scaled surface still covers the host's window to its last pixel.
    const double ratio = devicePixelRatioF();
    if (ratio <= 1.0) return devicePixels;
    return QSize(static_cast<int>(std::ceil(devicePixels.width() / ratio)),
                 static_cast<int>(std::ceil(devicePixels.height() / ratio)));
}

void frmMain::HostResized(QSize size) {
    if (!Hosted() || form_.Ended() || size.isEmpty()) return;
    metrics_.geometry = QRect(QPoint(0, 0), LogicalSize(size));
    setGeometry(metrics_.geometry);
    if (hostPicture_ && picture_) picture_ = TakeBackdrop();
    form_.SurfaceResized();
}

PicturePtr frmMain::TakeBackdrop() {
    // The host's picture is of its whole screen; a preview window shows it in miniature.
    if (hostPicture_->image.size() == metrics_.geometry.size()) return hostPicture_;
    return std::make_shared<const Picture>(hostPicture_->image.scaled(
        metrics_.geometry.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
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

void frmMain::SetBackColour(int32_t packedColour) {
    backColour_ = FromPacked(packedColour);
}

Status frmMain::TakeSnapshot() {
    // A hosted saver's screen is covered by the host already: only the host's own picture is
    // the desktop; a copy of the screen would show the host's covering window or its dialog.
    if (Hosted()) {
        if (!hostPicture_) return Status::Failure("the host keeps no picture of the desktop");
        picture_ = TakeBackdrop();
        return Succeeded();
    }
    Outcome<PicturePtr> picture = SnapDesktop();
    if (!picture) return Status::Failure(picture.Reason());
    picture_ = std::move(picture).Value();  // releases the earlier one
    return Succeeded();
}

bool frmMain::WaitUntilShown() {
    // A compositing manager may still be fading the window in, so a copy now would hold a
    // blend of the back colour: the window is not yet shown as it finally looks.
    if (!Hosted() && CompositorRunning()) return false;
    return static_cast<bool>(PaintAndSync(*this, kPaintLimit));
}

std::optional<PixelPoint> frmMain::PointerPosition() const {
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

void frmMain::StartTimer(int intervalMs) {
    timer1_.start(intervalMs);
}

void frmMain::StopTimer() {
    timer1_.stop();
}

void frmMain::ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

void frmMain::RequestFrame(int delayMs) {
    frameTimer_.start(delayMs);
}

void frmMain::PaintFrame() {
    // At once, so the places just taken as painted are painted before the next tick.
    if (serverFrames_) {
        const std::vector<QRect>& ink = scene_.renderer.TakeInkDamage(scene_.field);
        if (ink.empty()) return;
        PaintInkOnServer(ink);
        // The pacing keeps frames to a share of the time; here most of a frame's cost is the
        // server's, which the timing around this paint only sees once the server is done.
        serverFrames_->WaitForServer();
        return;
    }
    const QRegion damage = scene_.renderer.TakeDamage(scene_.field);
    if (!damage.isEmpty()) repaint(damage);
}

void frmMain::Repaint() {
    scene_.renderer.TakeDamage(scene_.field);
    update();
}

double frmMain::RefreshRateHz() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->refreshRate() : 0.0;
}

double frmMain::MonotonicMs() const {
    return static_cast<double>(clock_.nsecsElapsed()) / 1e6;
}

void frmMain::GrabInput() {
    TryGrab();
}

void frmMain::TryGrab() {
    QWindow* window = windowHandle();
    // Only X11 has grabs; other platforms (offscreen, minimal) deliver input to us anyway.
    if (window == nullptr || form_.Ended() ||
        QGuiApplication::platformName() != QLatin1String("xcb")) {
        grabRetry_.stop();
        return;
    }
    bool heldElsewhere = false;
    const auto take = [&](bool& taken, GrabAnswer (*grab)(QWindow&)) {
        if (taken) return;
        const GrabAnswer answer = grab(*window);
        taken = answer == GrabAnswer::Taken || answer == GrabAnswer::Impossible;
        heldElsewhere = heldElsewhere || answer == GrabAnswer::HeldElsewhere;
    };
    take(keyboardGrabbed_, GrabKeyboard);
    take(pointerGrabbed_, GrabPointer);
    if (keyboardGrabbed_ && pointerGrabbed_) {
        grabRetry_.stop();
        return;
    }
    if (heldElsewhere) form_.InputHeldElsewhere();
    if (!grabRetry_.isActive()) grabRetry_.start();
}

void frmMain::EndProgram(int status) {
    grabRetry_.stop();
    frameTimer_.stop();
    if (endProgram_) endProgram_(status);
}

PixelPoint frmMain::NameCorner() const {
    if (Hosted() || form_.Windowed()) return SaverWindow::NameCorner();
    const QPoint corner = DesktopNameCorner();
    return PixelPoint{corner.x(), corner.y()};
}

void frmMain::DesktopAreaChanged() {
    if (Hosted() || form_.Windowed() || form_.Ended()) return;
    // Only the area changes: the twips per pixel stay, so the glyphs' sizes and sprites stay
    // valid.
    const QRect area = DesktopAreaMetrics().geometry;
    if (!area.isEmpty() && area != metrics_.geometry) {
        metrics_.geometry = area;
        // A saver still waiting for an output takes its first copy of the desktop before it
        // covers it; its run path sets the geometry.
        if (!form_.WaitingForSurface()) setGeometry(metrics_.geometry);
    }
    form_.SurfaceResized();
}

QRect frmMain::AuthorLabelRect() const {
    const ::PixelRect box = form_.Author().Pixels(metrics_.scale);
    return QRect(box.left, box.top, box.width, box.height);
}

void frmMain::ChoosePaintPath() {
    if (paintPathChosen_) return;
    paintPathChosen_ = true;
    std::string why = "GLIMTUCK_RENDER=qt";
    if (qEnvironmentVariable("GLIMTUCK_RENDER") != QLatin1String("qt"))
        serverFrames_ = XRenderFrames::ForWidget(*this, &why);
    if (serverFrames_) {
        setAttribute(Qt::WA_PaintOnScreen);
        return;
    }
    warn_("frames painted by Qt: " + why);
}

QPaintEngine* frmMain::paintEngine() const {
    return serverFrames_ ? nullptr : QWidget::paintEngine();
}

void frmMain::PaintOnServer(const QRegion& region) {
    PrepareServerFrame();
    serverFrames_->Paint(region, scene_.renderer.Placements(region.boundingRect(), scene_.field));
}

void frmMain::PaintInkOnServer(const std::vector<QRect>& rects) {
    PrepareServerFrame();
    QRect bounds;
    for (const QRect& r : rects)
        bounds |= r;
    serverFrames_->Paint(rects, scene_.renderer.Placements(bounds, scene_.field));
}

void frmMain::PrepareServerFrame() {
    const AuthorLabel& label = form_.Author();
    if (picture_ != pictureOnServer_) {
        serverFrames_->SetBackdrop(backColour_, picture_ ? &picture_->image : nullptr);
        if (picture_ && !picture_->image.isNull()) {
            // The server holds the pixels now; here the picture keeps only its palette.
            picture_ = std::make_shared<const Picture>(QImage(), picture_->palette);
            ReturnFreedMemory();
        }
        pictureOnServer_ = picture_;
    } else {
        serverFrames_->SetBackColour(backColour_);
    }
    serverFrames_->SetLabel(label.visible ? AuthorLabelRect() : QRect(),
                            QString::fromStdString(label.caption), font(), authorColour_,
                            QSize(logicalDpiX(), logicalDpiY()));
}

void frmMain::paintEvent(QPaintEvent* event) {
    if (serverFrames_) {
        PaintOnServer(event->region());
        return;
    }
    QPainter painter(this);
    // The picture unscaled from the top-left corner (at the screen's pixel ratio, so one
    // picture pixel per device pixel), the back colour wherever it does not reach.
    const bool hasPicture = picture_ && !picture_->image.isNull();
    const QRectF pictureArea =
        hasPicture ? QRectF(QPointF(0, 0), picture_->image.deviceIndependentSize()) : QRectF();
    // The renderer clips each drawing to one rectangle of the region, so the window system's
    // clip of the whole region adds nothing there but its cost: the engine would intersect it,
    // a copy of every rectangle, with each clip set.
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr) return;
    const QRegion systemClip = engine->systemClip();
    engine->setSystemClip(QRegion());
    // Glyphs are drawn above the backdrop and below the maker's name.
    scene_.renderer.Paint(painter, event->region(), scene_.field,
                          [&](QPainter& p, const QRect& part) {
                              if (!pictureArea.contains(QRectF(part)))
                                  p.fillRect(part, backColour_);
                              if (hasPicture) p.drawImage(QPoint(0, 0), picture_->image);
                          });
    engine->setSystemClip(systemClip);
    const AuthorLabel& label = form_.Author();
    if (label.visible && event->region().intersects(AuthorLabelRect())) {
        painter.setPen(authorColour_);
        painter.setFont(font());
        painter.drawText(AuthorLabelRect(), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(label.caption));
    }
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    // Only keys that type a character count; Delete, arrows and function keys give none.
    if (EndsSaver(KeyKindOf(*event), event->text().toStdString())) form_.Form_KeyPress();
}

void frmMain::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    form_.Form_MouseMove(PixelPoint{at.x(), at.y()});
}

void frmMain::mouseReleaseEvent(QMouseEvent*) {
    form_.Form_MouseUp();
}

void frmMain::closeEvent(QCloseEvent* event) {
    event->accept();
    form_.Form_Unload();
}
