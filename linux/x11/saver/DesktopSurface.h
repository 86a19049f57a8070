// The full-screen saver's surface: every monitor's area as one, followed as monitors come, go or
// change size, and where the maker's name goes among them.
#pragma once

#include "geometry/Pixels.h"
#include "qtlayer/ScreenMetrics.h"
#include "x11/platform/DesktopArea.h"

class QWidget;
class SaverForm;

class DesktopSurface {
public:
    // Keeps metrics' area, and the window over it, to the desktop's; the form hears of each
    // change.
    DesktopSurface(ScreenMetrics& metrics, QWidget& window, SaverForm& form);
    DesktopSurface(const DesktopSurface&) = delete;
    DesktopSurface& operator=(const DesktopSurface&) = delete;

    // From now on, for as long as the saver runs full screen.
    void Follow();
    // The name's monitor's bottom-right corner, from the area's top-left.
    PixelPoint NameCorner() const;

private:
    void AreaChanged();

    ScreenMetrics& metrics_;
    QWidget& window_;
    SaverForm& form_;
    DesktopAreaWatch watch_;
    bool following_ = false;
};
