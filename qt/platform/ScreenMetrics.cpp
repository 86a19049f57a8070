// Screen size and twips per pixel from Qt's logical DPI.
#include "qt/platform/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

constexpr double kFallbackDpi = 96.0;

double TwipsPerPixel(double dpi) {
    return kTwipsPerInch / (dpi > 0.0 ? dpi : kFallbackDpi);
}

}  // namespace

int ScreenMetrics::ToPixelsX(double twips) const {
    return static_cast<int>(std::floor(twips / twipsPerPixelX));
}

int ScreenMetrics::ToPixelsY(double twips) const {
    return static_cast<int>(std::floor(twips / twipsPerPixelY));
}

ScreenMetrics MetricsOf(const QScreen* screen) {
    ScreenMetrics metrics;
    if (screen == nullptr) {
        metrics.geometry = QRect(0, 0, 640, 480);
        return metrics;
    }
    metrics.geometry = screen->geometry();
    metrics.twipsPerPixelX = TwipsPerPixel(screen->logicalDotsPerInchX());
    metrics.twipsPerPixelY = TwipsPerPixel(screen->logicalDotsPerInchY());
    return metrics;
}

ScreenMetrics PrimaryScreenMetrics() {
    return MetricsOf(QGuiApplication::primaryScreen());
}
