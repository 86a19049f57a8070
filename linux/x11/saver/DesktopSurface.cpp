// The desktop area's changes carried to the saver window and its form.
#include "x11/saver/DesktopSurface.h"

#include <QWidget>

#include "saver/SaverForm.h"

DesktopSurface::DesktopSurface(ScreenMetrics& metrics, QWidget& window, SaverForm& form)
    : metrics_(metrics), window_(window), form_(form) {}

void DesktopSurface::Follow() {
    if (following_) return;
    following_ = true;
    QObject::connect(&watch_, &DesktopAreaWatch::Changed, &watch_, [this] { AreaChanged(); });
}

PixelPoint DesktopSurface::NameCorner() const {
    const QPoint corner = DesktopNameCorner();
    return PixelPoint{corner.x(), corner.y()};
}

void DesktopSurface::AreaChanged() {
    if (form_.Hosted() || form_.Windowed() || form_.Ended()) return;
    // Only the area changes: the twips per pixel stay, so the glyphs' sizes and sprites stay
    // valid.
    const QRect area = DesktopAreaMetrics().geometry;
    if (!area.isEmpty() && area != metrics_.geometry) {
        metrics_.geometry = area;
        // A saver still waiting for an output takes its first copy of the desktop before it
        // covers it; its run path sets the geometry.
        if (!form_.WaitingForSurface()) window_.setGeometry(metrics_.geometry);
    }
    form_.SurfaceResized();
}
