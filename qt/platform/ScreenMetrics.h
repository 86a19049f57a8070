// The screen in twips: 1440 twips per inch, so twips per pixel = 1440 / logical DPI.
#pragma once

#include <QRect>

class QScreen;

inline constexpr double kTwipsPerInch = 1440.0;

struct ScreenMetrics {
    QRect geometry;  // logical pixels
    double twipsPerPixelX = 15.0;
    double twipsPerPixelY = 15.0;

    double WidthTwips() const { return geometry.width() * twipsPerPixelX; }
    double HeightTwips() const { return geometry.height() * twipsPerPixelY; }
    int ToPixelsX(double twips) const;
    int ToPixelsY(double twips) const;
};

// The primary screen (or the given one); 96 DPI when the platform reports none.
ScreenMetrics MetricsOf(const QScreen* screen);
ScreenMetrics PrimaryScreenMetrics();
