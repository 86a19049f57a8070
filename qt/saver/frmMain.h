// The saver window on Qt: carries out what the saver form asks of its window, hands Qt's key,
// mouse, close and timer events to the form's handlers, and paints the backdrop, the glyphs and
// the maker's name.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/Warning.h"
#include "platform/PointerCounter.h"
#include "ports/ProgramEnd.h"
#include "ports/SaverLoop.h"
#include "ports/SaverWindow.h"
#include "qt/platform/DesktopArea.h"
#include "qt/platform/Picture.h"
#include "qt/platform/ScreenMetrics.h"
#include "qt/saver/GlyphScene.h"
#include "qt/saver/TickReport.h"
#include "saver/SaverForm.h"

struct Variables;
class XRenderFrames;

class frmMain : public QWidget, private SaverWindow, private SaverLoop, private ProgramEnd {
    Q_OBJECT

public:
    // endProgram ends the program at once with a status; the form calls it once, on unload.
    // warn receives the window's warnings (a failed desktop copy, out-of-range settings).
    frmMain(Variables& variables, PointerCounter& pointer, std::function<void(int)> endProgram,
            WarningSink warn, QWidget* parent = nullptr);
    ~frmMain() override;

    // Full screen: the window follows monitors that come, go or change size (RandR).
    void WatchDesktopArea();
    // The run path has ended and the events begin.
    void StartTickReport() { tickReport_.Start(); }

    // Host mode, called before RunPath: the saver draws inside the screensaver host's window
    // `host` (of the given size, in device pixels) instead of covering the screen; the host's
    // picture, when there is one, replaces the desktop snapshot. False when the platform cannot
    // embed windows.
    bool UseHostWindow(WId host, QSize size, PicturePtr hostPicture);
    // The same with the host's window already wrapped (tests use a window of their own).
    void UseHostWindow(std::unique_ptr<QWindow> host, QSize size, PicturePtr hostPicture);
    // The host's window changed size: the surface and the backdrop follow.
    void HostResized(QSize size);
    bool Hosted() const { return hostWindow_ != nullptr; }
    // Windowed mode, called before RunPath: an ordinary window of this size, decorated and
    // resizable, that input does not end; closing it does.
    void UseOwnWindow(QSize size);

    SaverForm& Form() { return form_; }
    const SaverForm& Form() const { return form_; }
    SaverWindow& Window() { return *this; }
    const QTimer& Timer1() const { return timer1_; }
    QRect AuthorLabelRect() const;  // in pixels
    QColor BackColour() const { return backColour_; }
    // The desktop snapshot the window shows, or none.
    const PicturePtr& Backdrop() const { return picture_; }
    const GlyphField& Field() const { return scene_.field; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // None while frames are drawn on the X server: Qt then leaves the window to us.
    QPaintEngine* paintEngine() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // SaverWindow
    void Show() override;
    void Hide() override;
    bool SetTopmost() override;
    SurfaceMetrics Surface() const override { return metrics_.Surface(); }
    PixelPoint NameCorner() const override;
    void SetBackColour(int32_t packedColour) override;
    Status TakeSnapshot() override;
    bool WaitUntilShown() override;
    std::optional<PixelPoint> PointerPosition() const override;
    void PointerVisibilityChanged(bool visible) override;
    void GrabInput() override;
    void PaintFrame() override;
    void Repaint() override;
    // SaverLoop
    void StartTimer(int intervalMs) override;
    void StopTimer() override;
    void ProcessPendingEvents() override;
    void RequestFrame(int delayMs) override;
    double RefreshRateHz() const override;
    double MonotonicMs() const override;
    // ProgramEnd
    void EndProgram(int status) override;

    PicturePtr TakeBackdrop();
    QSize LogicalSize(QSize devicePixels) const;
    void TryGrab();
    // Monitors came, went or changed size: cover the new area; the field reads it at once.
    void DesktopAreaChanged();
    // On X11 with RENDER, frames are drawn on the server; Qt paints them otherwise. Chosen
    // once, when the window is first shown, after every change of its flags.
    void ChoosePaintPath();
    void PaintOnServer(const QRegion& region);
    // A frame's changes as the glyphs' own ink, which the server pays for by the pixel.
    void PaintInkOnServer(const std::vector<QRect>& rects);
    void PrepareServerFrame();

    std::function<void(int)> endProgram_;
    WarningSink warn_;
    ScreenMetrics metrics_;
    DesktopAreaWatch areaWatch_;
    GlyphScene scene_;
    SaverForm form_;

    QTimer timer1_;
    QTimer grabRetry_;
    bool keyboardGrabbed_ = false;
    bool pointerGrabbed_ = false;
    QTimer frameTimer_;
    QElapsedTimer clock_;

    QColor backColour_{Qt::black};
    PicturePtr picture_;
    std::unique_ptr<QWindow> hostWindow_;
    PicturePtr hostPicture_;  // as the host gave it; scaled to the surface when used
    QColor authorColour_;
    std::unique_ptr<XRenderFrames> serverFrames_;
    PicturePtr pictureOnServer_;  // what picture_ was set to once uploaded
    bool paintPathChosen_ = false;
    TickReport tickReport_;
};
