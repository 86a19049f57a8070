// A screen's area in Qt's logical pixels and its density, read from Qt.
#pragma once

#include <QRect>

#include "geometry/Twips.h"
#include "ports/SaverWindow.h"

class QScreen;

struct ScreenMetrics {
    QRect geometry;  // logical pixels
    PixelScale scale;

    double WidthTwips() const { return scale.TwipsX(geometry.width()); }
    double HeightTwips() const { return scale.TwipsY(geometry.height()); }
    SurfaceMetrics Surface() const {
        return SurfaceMetrics{PixelSize{geometry.width(), geometry.height()}, scale};
    }
};

// The given screen's area and logical DPI; 640 x 480 at 96 DPI without a screen.
ScreenMetrics MetricsOf(const QScreen* screen);
ScreenMetrics PrimaryScreenMetrics();
