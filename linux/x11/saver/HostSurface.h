// A screensaver host's window as the saver's surface: the saver window made its child and left
// out of input (the host owns keyboard and pointer), sizes from the host's device pixels, and the
// host's picture of the desktop fitted to the surface.
#pragma once

#include <QSize>
#include <QWindow>
#include <memory>

#include "x11/platform/Picture.h"

class QWidget;

class HostSurface {
public:
    // picture is the host's, of its whole screen, or none.
    HostSurface(QWidget& window, std::unique_ptr<QWindow> host, PicturePtr picture);
    // Lets go of the saver window, which must still be whole: it is the host window's child.
    ~HostSurface();
    HostSurface(const HostSurface&) = delete;
    HostSurface& operator=(const HostSurface&) = delete;

    // A size the host gave in device pixels, in the saver window's logical pixels, rounded up so
    // a scaled surface still covers the host's window to its last pixel.
    QSize LogicalSize(QSize devicePixels) const;
    bool HasPicture() const { return picture_ != nullptr; }
    // The host's picture at the surface's size: a preview window shows it in miniature.
    PicturePtr PictureFor(QSize surface) const;

private:
    QWidget& window_;
    std::unique_ptr<QWindow> host_;
    PicturePtr picture_;
};
