// The saver window and its exit rules.
#include "qt/saver/frmMain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#ifdef GLIMTUCK_TICK_COUNTER
#include <sys/resource.h>
#endif

#include "app/PackedColour.h"
#include "app/StartupMode.h"
#include "app/Variables.h"
#include "qt/platform/Compositor.h"
#include "qt/platform/PackedQColor.h"
#include "qt/platform/PaintSync.h"
#include "qt/saver/KeyKindOf.h"
#include "qt/snapshot/DesktopSnapshot.h"
#include "saver/EndingKey.h"

namespace {

constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;
constexpr int16_t kMovesTolerated = 5;
// Another client may hold a grab for a moment (a menu, a key still down): keep trying.
constexpr int kGrabRetryMs = 50;
constexpr int kGrabAttempts = 40;
// How long the second snapshot waits for the window to be on the screen with the first.
constexpr std::chrono::milliseconds kPaintLimit{1000};
// Bounds on the refresh rate the screen reports, so a wild value cannot stall or flood frames.
constexpr double kMinRefreshHz = 30.0;
constexpr double kMaxRefreshHz = 240.0;
constexpr int kMillisecondsPerSecond = 1000;
// Frames may take at most this share of the time, so heavy frames at a 1 ms tick do not eat
// the ticks: the frame rate drops instead, down to a floor.
constexpr double kFrameTimeShare = 0.04;
constexpr double kFrameCostSmoothing = 0.2;
constexpr int kSlowestFramePeriodMs = 100;

void WarnLine(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

frmMain::frmMain(Variables& variables, PointerCounter& pointer, std::function<void()> endProgram,
                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
      variables_(variables),
      pointer_(pointer),
      endProgram_(std::move(endProgram)),
      metrics_(DesktopAreaMetrics()),
      field_(variables, screen_, pictographs_, random_, clock_, WarnLine) {
    setWindowTitle(QStringLiteral("1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    Timer1_.setTimerType(Qt::PreciseTimer);
    connect(&Timer1_, &QTimer::timeout, this, &frmMain::Timer1_Timer);

    grabRetry_.setInterval(kGrabRetryMs);
    connect(&grabRetry_, &QTimer::timeout, this, &frmMain::GrabInput);

    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &frmMain::Frame);
    sinceFrame_.start();
}

frmMain::~frmMain() {
    // The host's window is the parent of ours: let go of it before it is released.
    if (hostWindow_ && windowHandle() != nullptr) {
        hide();
        windowHandle()->setParent(nullptr);
    }
}

void frmMain::AlwaysOnTop(QWidget& FrmID, int16_t& OnTop) {
    const bool wasVisible = FrmID.isVisible();
    FrmID.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing flags hides a shown window; the stay-on-top request must not change that.
    if (wasVisible && !FrmID.isVisible()) FrmID.show();
    OnTop = FrmID.windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? kTrue : kFalse;
}

void frmMain::RunPath() {
    const SettingsRecord& s = variables_.SaverSettings;

    // R1: topmost while still hidden; the result is not used. A hosted saver stays inside the
    // host's window, and the host hides the pointer itself (R2).
    int16_t onTop = kTrue;
    if (!Hosted()) AlwaysOnTop(*this, onTop);

    // R2
    if (!Hosted()) {
        pointer_.ShowCursor(false);
        ApplyPointerState();
    }

    // R3: an interval of 0 or below leaves the timer inactive.
    const int interval = TickInterval(s.OverallSpeed);
    if (interval > 0) {
        Timer1_.setInterval(interval);
        Timer1_.start();
    }

    // R4: the first copy while the window is still hidden.
    if (s.DesktopBackground == 1) {
        TakeSnapshot();
        ShowCovering();
    }

    // R5
    backColour_ = FromPacked(PackColour(s.RGBColorR, s.RGBColorG, s.RGBColorB));

    // R6: the second copy shows this window, so it must be on the screen with the first
    // picture; a copy of it unpainted would be black. Failing that the first one stays; with
    // no first picture there is nothing a second copy could add to the back colour.
    // A compositing manager may still be fading the window in, so a second copy would hold
    // a blend of the back colour; the first copy is what the window finally shows.
    if (s.DesktopBackground == 1) {
        if (picture_ && (Hosted() || !CompositorRunning()) && PaintAndSync(*this, kPaintLimit)) {
            TakeSnapshot();
        }
        ShowCovering();
    }

    // R7, R8
    PlaceAuthorLabel();
    // R9
    authorLabelVisible_ = true;

    // R10: the glyph field set-up. What it placed counts as painted by the full paint below.
    field_.SetUp();
    renderer_.TakeDamage(field_);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const double hz = std::clamp(screen->refreshRate(), kMinRefreshHz, kMaxRefreshHz);
        framePeriodMs_ = static_cast<int>(kMillisecondsPerSecond / hz);
    }

    // R11
    if (!Hosted()) {
        connect(&areaWatch_, &DesktopAreaWatch::Changed, this, &frmMain::DesktopAreaChanged,
                Qt::UniqueConnection);
    }
    ShowCovering();
    update();
#ifdef GLIMTUCK_TICK_COUNTER
    runClock_.start();
    startCpu_ = ProcessCpuSeconds();
    std::fprintf(stderr, "glimtuck-bench start\n");
    std::fflush(stderr);
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("GLIMTUCK_BENCH_SECONDS", &ok);
    if (ok && seconds > 0) {
        QTimer::singleShot(seconds * kMillisecondsPerSecond, Qt::PreciseTimer, this,
                           &frmMain::ReportTicks);
    }
#endif
}

void frmMain::ConfigurePath(const std::function<void()>& showSettings) {
    hide();                            // C1
    if (showSettings) showSettings();  // C2
}

void frmMain::TakeSnapshot() {
    // A hosted saver's screen is covered by the host already: only the host's own picture is
    // the desktop; a copy of the screen would show the host's covering window or its dialog.
    if (Hosted()) {
        if (hostPicture_) picture_ = TakeBackdrop();
        return;
    }
    std::string failure;
    PicturePtr picture = SnapDesktop(&failure);
    if (picture) {
        picture_ = std::move(picture);  // releases the earlier one
        return;
    }
    if (snapshotFailureReported_) return;
    snapshotFailureReported_ = true;
    std::fprintf(stderr, "glimtuck: cannot copy the screen: %s; %s\n", failure.c_str(),
                 picture_ ? "keeping the earlier copy" : "the back colour shows instead");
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
    if (!Hosted() || ended_ || size.isEmpty()) return;
    metrics_.geometry = QRect(QPoint(0, 0), LogicalSize(size));
    setGeometry(metrics_.geometry);
    if (hostPicture_ && picture_) picture_ = TakeBackdrop();
    PlaceAuthorLabel();
    update();
}

PicturePtr frmMain::TakeBackdrop() {
    // The host's picture is of its whole screen; a preview window shows it in miniature.
    if (hostPicture_->image.size() == metrics_.geometry.size()) return hostPicture_;
    return std::make_shared<const Picture>(hostPicture_->image.scaled(
        metrics_.geometry.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void frmMain::PlaceAuthorLabel() {
    // Flush in the bottom-right corner, in twips: of the host's window, or of the primary
    // monitor, which is always seen whatever the other monitors' sizes.
    const QPoint corner = Hosted() ? QPoint(metrics_.geometry.width(), metrics_.geometry.height())
                                   : DesktopNameCorner();
    authorTopTwips_ = corner.y() * metrics_.twipsPerPixelY - kAuthorLabelHeightTwips;
    authorLeftTwips_ = corner.x() * metrics_.twipsPerPixelX - kAuthorLabelWidthTwips;
}

void frmMain::DesktopAreaChanged() {
    if (Hosted() || ended_) return;
    // Only the area: the twips per pixel stay, so the glyphs' sizes and sprites stay valid.
    const QRect area = DesktopAreaMetrics().geometry;
    if (area.isEmpty() || area == metrics_.geometry) {
        PlaceAuthorLabel();
        update();
        return;
    }
    metrics_.geometry = area;
    setGeometry(metrics_.geometry);
    PlaceAuthorLabel();
    update();
}

void frmMain::ShowCovering() {
    if (Hosted()) {
        // Inside the host's window, at its origin and of its size; no grabs.
        setGeometry(metrics_.geometry);
        if (!isVisible()) show();
        return;
    }
    // Without a window manager a full-screen request does nothing: set the geometry as well.
    setGeometry(metrics_.geometry);
    if (!isVisible()) {
        show();
        activateWindow();
        GrabInput();
    }
}

void frmMain::GrabInput() {
    QWindow* window = windowHandle();
    // Only X11 has grabs; other platforms (offscreen, minimal) deliver input to us anyway.
    if (window == nullptr || ended_ || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    const bool keyboard = window->setKeyboardGrabEnabled(true);
    const bool mouse = window->setMouseGrabEnabled(true);
    if (keyboard && mouse) {
        grabRetry_.stop();
        return;
    }
    if (++grabAttempts_ < kGrabAttempts) {
        if (!grabRetry_.isActive()) grabRetry_.start();
    } else {
        grabRetry_.stop();
    }
}

void frmMain::ApplyPointerState() {
    if (pointer_.Visible()) {
        unsetCursor();
    } else {
        setCursor(Qt::BlankCursor);
    }
}

QRect frmMain::AuthorLabelRect() const {
    return QRect(metrics_.ToPixelsX(authorLeftTwips_), metrics_.ToPixelsY(authorTopTwips_),
                 metrics_.ToPixelsX(kAuthorLabelWidthTwips),
                 metrics_.ToPixelsY(kAuthorLabelHeightTwips));
}

void frmMain::paintEvent(QPaintEvent* event) {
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
    renderer_.Paint(painter, event->region(), field_, [&](QPainter& p, const QRect& part) {
        if (!pictureArea.contains(QRectF(part))) p.fillRect(part, backColour_);
        if (hasPicture) p.drawImage(QPoint(0, 0), picture_->image);
    });
    engine->setSystemClip(systemClip);
    if (authorLabelVisible_ && event->region().intersects(AuthorLabelRect())) {
        painter.setPen(authorColour_);
        painter.setFont(font());
        painter.drawText(AuthorLabelRect(), Qt::AlignLeft | Qt::AlignTop, authorCaption_);
    }
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    if (Hosted()) return;  // the host ends a hosted saver, never input
    // Only keys that produce a character count; Delete, arrows and function keys give none.
    if (EndsSaver(KeyKindOf(*event), event->text().toStdString())) Form_KeyPress();
}

void frmMain::mouseMoveEvent(QMouseEvent*) {
    if (!Hosted()) Form_MouseMove();
}

void frmMain::mouseReleaseEvent(QMouseEvent*) {
    if (!Hosted()) Form_MouseUp();
}

void frmMain::closeEvent(QCloseEvent* event) {
    event->accept();
    Form_Unload();
}

void frmMain::Form_KeyPress() {
    Form_Unload();
}

void frmMain::Form_MouseMove() {
    if (ended_) return;
    ++MoveCount_;
    if (MoveCount_ > kMovesTolerated) Form_Unload();
}

void frmMain::Form_MouseUp() {
    Form_Unload();
}

void frmMain::Form_Unload() {
    if (ended_) return;
    ended_ = true;
    Timer1_.stop();
    grabRetry_.stop();
    frameTimer_.stop();
    pointer_.ShowCursor(true);
    ApplyPointerState();
    if (endProgram_) endProgram_();
}

void frmMain::Timer1_Timer() {
    if (ended_) return;
    // Pending input first, so an exit rule ends the saver before another hop.
    QCoreApplication::processEvents();
    if (ended_) return;
    field_.Tick();
#ifdef GLIMTUCK_TICK_COUNTER
    ++ticks_;
#endif
    RequestFrame();
}

void frmMain::RequestFrame() {
    if (frameTimer_.isActive()) return;
    const double budgetMs = frameCostMs_ / kFrameTimeShare;
    const int period =
        std::min(std::max(framePeriodMs_, static_cast<int>(budgetMs)), kSlowestFramePeriodMs);
    const qint64 wait = period - sinceFrame_.elapsed();
    frameTimer_.start(static_cast<int>(std::max<qint64>(wait, 0)));
}

void frmMain::Frame() {
    if (ended_) return;
    sinceFrame_.restart();
    const QRegion damage = renderer_.TakeDamage(field_);
    // At once, so the places just taken as painted are painted before the next tick.
    if (!damage.isEmpty()) repaint(damage);
    const double costMs = sinceFrame_.nsecsElapsed() / 1e6;
    frameCostMs_ += kFrameCostSmoothing * (costMs - frameCostMs_);
}

#ifdef GLIMTUCK_TICK_COUNTER
// Benchmark builds only: ticks and CPU time since the run path ended, then the normal unload.
double frmMain::ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

void frmMain::ReportTicks() {
    const double seconds = runClock_.nsecsElapsed() / 1e9;
    const double cpu = ProcessCpuSeconds() - startCpu_;
    std::fprintf(stderr,
                 "glimtuck-bench ticks=%lld seconds=%.3f ticks_per_second=%.1f cpu_seconds=%.3f\n",
                 static_cast<long long>(ticks_), seconds, ticks_ / seconds, cpu);
    std::fflush(stderr);
    Form_Unload();
}
#endif
