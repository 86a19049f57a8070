// Every monitor of the X screen as one area: its metrics, the corner of the maker's name among
// the monitors, and a watch that tells when monitors come, go or change size.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include "qtlayer/ScreenMetrics.h"

class QScreen;

// The area covering `screen` (the primary one when null) and every monitor beside it, with the
// twips per pixel of that screen.
ScreenMetrics DesktopAreaMetrics(const QScreen* screen = nullptr);

// The bottom-right corner of the name's monitor (RandR's primary, else as the layout places it),
// relative to the area's top-left corner.
QPoint DesktopNameCorner();

class DesktopAreaWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit DesktopAreaWatch(QObject* parent = nullptr);
    ~DesktopAreaWatch() override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // Once after a burst of changes, when the area or the primary monitor may have changed.
    void Changed();

private:
    void Watch(QScreen* screen);
    QTimer settle_;
    int randrFirstEvent_ = -1;  // none without RandR
};
