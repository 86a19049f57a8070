// The saver window on Qt: carries out what the saver form asks of its window and its event loop,
// and hands Qt's key, mouse, close and timer events to the form's handlers. Its surface (the
// desktop, a host's window, or a window of its own), its paint path and its grabs are the small
// parts it owns.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/Outcome.h"
#include "app/Warning.h"
#include "ports/ProgramEnd.h"
#include "ports/SaverWindow.h"
#include "qtlayer/GlyphScene.h"
#include "qtlayer/QtSaverLoop.h"
#include "qtlayer/ScreenMetrics.h"
#include "qtlayer/TickReport.h"
#include "saver/SaverForm.h"
#include "system/PointerCounter.h"
#include "x11/platform/DeviceMotions.h"
#include "x11/platform/Picture.h"
#include "x11/saver/DesktopSurface.h"
#include "x11/saver/FrameContent.h"
#include "x11/saver/GrabRetry.h"

class FramePainter;
class HostSurface;
struct Variables;

class frmMain : public QWidget, private SaverWindow, private ProgramEnd {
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
    // picture, when there is one, replaces the desktop snapshot. Fails when the platform cannot
    // embed windows.
    Status UseHostWindow(WId host, QSize size, PicturePtr hostPicture);
    // The same with the host's window already wrapped (tests use a window of their own).
    void UseHostWindow(std::unique_ptr<QWindow> host, QSize size, PicturePtr hostPicture);
    // The host's window changed size: the surface and the backdrop follow.
    void HostResized(QSize size);
    bool Hosted() const { return host_ != nullptr; }
    // Windowed mode, called before RunPath: an ordinary window of this size, decorated and
    // resizable, that input does not end; closing it does.
    void UseOwnWindow(QSize size);

    SaverForm& Form() { return form_; }
    const SaverForm& Form() const { return form_; }
    SaverWindow& Window() { return *this; }
    const QTimer& Timer1() const { return loop_.Timer1(); }
    QtSaverLoop& Loop() { return loop_; }
    QRect AuthorLabelRect() const { return content_.NameRect(); }  // in pixels
    QColor BackColour() const { return content_.BackColour(); }
    // The desktop snapshot the window shows, or none.
    const PicturePtr& Backdrop() const { return content_.Picture(); }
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
    std::optional<PointerPlace> PointerPosition() const override;
    void PointerVisibilityChanged(bool visible) override;
    void GrabInput() override;
    void PaintFrame() override;
    void Repaint() override;
    // ProgramEnd
    void EndProgram(int status) override;

    // On X11 with RENDER, frames are drawn on the server; Qt paints them otherwise. Chosen
    // once, when the window is first shown, after every change of its flags.
    void ChoosePaintPath();

    std::function<void(int)> endProgram_;
    WarningSink warn_;
    ScreenMetrics metrics_;
    SurfaceScreen screen_;
    GlyphScene scene_;
    QtSaverLoop loop_;
    SaverForm form_;
    FrameContent content_;
    DesktopSurface desktop_;
    std::unique_ptr<HostSurface> host_;
    std::unique_ptr<FramePainter> painter_;
    bool paintPathChosen_ = false;
    GrabRetry grabs_;
    DeviceMotions deviceMotions_;
    TickReport tickReport_;
};
