// The saver window inside the host's window.
#include "x11/saver/HostSurface.h"

#include <QImage>
#include <QWidget>
#include <utility>

#include "geometry/DeviceRatio.h"
#include "x11/platform/WindowManagerRequests.h"

HostSurface::HostSurface(QWidget& window, std::unique_ptr<QWindow> host, PicturePtr picture)
    : window_(window), host_(std::move(host)), picture_(std::move(picture)) {
    // The host's window is the host's to manage; Qt's requests for ours, which it sends as it
    // creates the window below, would reach the host's window manager, or the host itself.
    HoldBackWindowManagerRequests();
    window_.setWindowFlags(window_.windowFlags() | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus);
    window_.setFocusPolicy(Qt::NoFocus);
    window_.setMouseTracking(false);
    window_.winId();
    window_.windowHandle()->setParent(host_.get());
}

HostSurface::~HostSurface() {
    if (window_.windowHandle() == nullptr) return;
    window_.hide();
    window_.windowHandle()->setParent(nullptr);
}

QSize HostSurface::LogicalSize(QSize devicePixels) const {
    const PixelSize logical = ::LogicalSize(PixelSize{devicePixels.width(), devicePixels.height()},
                                            window_.devicePixelRatioF());
    return QSize(logical.width, logical.height);
}

PicturePtr HostSurface::PictureFor(QSize surface) const {
    if (!picture_ || picture_->image.size() == surface) return picture_;
    return std::make_shared<const Picture>(
        picture_->image.scaled(surface, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
