// The saver window: full screen, topmost, pointer hidden; ends on a character key, a button
// release, the sixth mouse move or a close request.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/PointerCounter.h"
#include "qt/platform/ScreenMetrics.h"
#include "qt/platform/DesktopArea.h"
#include "platform/SystemRandom.h"
#include "saver/GlyphField.h"
#include "qt/saver/GlyphRenderer.h"
#include "qt/saver/MetricsScreen.h"
#include "qt/saver/PictographFont.h"
#include "qt/snapshot/Picture.h"

struct Variables;

class frmMain : public QWidget {
    Q_OBJECT

public:
    // endProgram ends the program at once; it is called exactly once, from Form_Unload.
    frmMain(Variables& variables, PointerCounter& pointer, std::function<void()> endProgram,
            QWidget* parent = nullptr);
    ~frmMain() override;

    // The run path: topmost, pointer hidden, tick interval, backdrop, back colour, the maker's
    // name in the corner, the glyph field; the window is shown when it returns.
    void RunPath();
    // The configure path: the window stays hidden and the settings dialog opens.
    void ConfigurePath(const std::function<void()>& showSettings);

    // Host mode, called before RunPath: the run path draws inside the screensaver host's window
    // `host` (of the given size) instead of covering the screen; it does not go on top, hide the
    // pointer or grab input, and input does not end it (the host does). hostPicture, when there
    // is one, replaces the desktop snapshot. False when the platform cannot embed windows.
    bool UseHostWindow(WId host, QSize size, PicturePtr hostPicture);
    // The same with the host's window already wrapped (tests use a window of their own).
    void UseHostWindow(std::unique_ptr<QWindow> host, QSize size, PicturePtr hostPicture);
    // The host's window changed size: the surface, the maker's name and the backdrop follow.
    void HostResized(QSize size);
    bool Hosted() const { return hostWindow_ != nullptr; }

    // Puts the window into the topmost band without moving, resizing or showing it. OnTop
    // holds -1 when that took, 0 otherwise.
    void AlwaysOnTop(QWidget& FrmID, int16_t& OnTop);

    int16_t MoveCount() const { return MoveCount_; }
    bool Ended() const { return ended_; }
    const QTimer& Timer1() const { return Timer1_; }
    QRect AuthorLabelRect() const;  // in pixels
    bool AuthorLabelVisible() const { return authorLabelVisible_; }
    QColor BackColour() const { return backColour_; }
    // The desktop snapshot the window shows, or none.
    const PicturePtr& Backdrop() const { return picture_; }
    const GlyphField& Field() const { return field_; }

    static constexpr int kAuthorLabelWidthTwips = 1695;
    static constexpr int kAuthorLabelHeightTwips = 255;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_KeyPress();
    void Form_MouseMove();
    void Form_MouseUp();
    void Form_Unload();
    void Timer1_Timer();

    void ApplyPointerState();
    void PlaceAuthorLabel();
    PicturePtr TakeBackdrop();
    QSize LogicalSize(QSize devicePixels) const;
    void RequestFrame();
    void Frame();
    void ShowCovering();
    // Takes a snapshot as the window's picture; on failure keeps the one it has, one line said.
    void TakeSnapshot();
    void GrabInput();
    // Monitors came, went or changed size: cover the new area; the field reads it at once.
    void DesktopAreaChanged();

    Variables& variables_;
    PointerCounter& pointer_;
    std::function<void()> endProgram_;
    ScreenMetrics metrics_;
    DesktopAreaWatch areaWatch_;

    QTimer Timer1_;
    QTimer grabRetry_;
    int grabAttempts_ = 0;
    int16_t MoveCount_ = 0;
    bool ended_ = false;

    QColor backColour_{Qt::black};
    PicturePtr picture_;
    bool snapshotFailureReported_ = false;

    std::unique_ptr<QWindow> hostWindow_;
    PicturePtr hostPicture_;  // as the host gave it; scaled to the surface when used

    // The maker's name: fixed size in twips, placed in the bottom-right corner by the run path.
    QString authorCaption_{QStringLiteral("Vantorrel")};
    QColor authorColour_{0, 64, 0};
    double authorLeftTwips_ = 360;
    double authorTopTwips_ = 1320;
    bool authorLabelVisible_ = false;

    // The glyph field and its paint. The field sees the screen only through metrics_.
    SystemRandom random_;
    SystemDayClock clock_;
    MetricsScreen screen_{metrics_};
    PictographFont pictographs_{metrics_};
    GlyphField field_;
    GlyphRenderer renderer_{pictographs_, metrics_};
    // Frames follow the ticks but come no more often than the screen refreshes.
    QTimer frameTimer_;
    QElapsedTimer sinceFrame_;
    int framePeriodMs_ = 16;
    double frameCostMs_ = 0;  // smoothed time a frame takes
#ifdef GLIMTUCK_TICK_COUNTER
    void ReportTicks();
    static double ProcessCpuSeconds();
    int64_t ticks_ = 0;
    double startCpu_ = 0;
    QElapsedTimer runClock_;
#endif
};
