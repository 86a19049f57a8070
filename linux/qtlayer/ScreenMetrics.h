// A screen's area in Qt's logical pixels and its density, read from Qt.
#pragma once

#include <QRect>
#include <QSize>

#include "geometry/Twips.h"
#include "ports/SaverWindow.h"

class QScreen;

// The window --window opens, in logical pixels: big enough to watch, small enough to sit beside
// others. Where the window system picks the size, until it does.
inline constexpr QSize kTryOutSize{640, 480};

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
