// Screen area and density from Qt's logical DPI.
#include "qtlayer/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// What a session without a screen is drawn as.
constexpr QRect kNoScreenArea(0, 0, 640, 480);

}  // namespace

ScreenMetrics MetricsOf(const QScreen* screen) {
    ScreenMetrics metrics;
    if (screen == nullptr) {
        metrics.geometry = kNoScreenArea;
        return metrics;
    }
    metrics.geometry = screen->geometry();
    metrics.scale =
        PixelScale::FromDpi(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
    return metrics;
}

ScreenMetrics PrimaryScreenMetrics() {
    return MetricsOf(QGuiApplication::primaryScreen());
}
