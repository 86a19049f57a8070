// The window a screensaver host gives the saver: checked and watched on a connection of our own
// (so a bad id fails before any window of ours exists), and the host's desktop picture read from
// it.
#pragma once

#include <QObject>
#include <QSize>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Outcome.h"
#include "app/Warning.h"
#include "x11/platform/Picture.h"

class QSocketNotifier;
struct xcb_connection_t;

// Where the host's window id came from, for the messages: the --window-id switch or the
// host's variable.
enum class HostWindowSource { Switch, Variable };

class HostWindow : public QObject {
    Q_OBJECT

public:
    // Connects to $DISPLAY and checks that `id` is a window we can draw into. Without a
    // QApplication; nothing is created on failure, and the reason says why in one line.
    // Later troubles with the window go to warn.
    static Outcome<std::unique_ptr<HostWindow>> Open(uint32_t id, HostWindowSource source,
                                                     WarningSink warn);
    ~HostWindow() override;

    uint32_t Id() const { return id_; }
    // The size to draw at: the window's, but no larger than its X screen, which is all of it
    // that can ever show (a window may be up to 32767 pixels wide and high).
    QSize Size() const { return size_.boundedTo(screenSize_); }

    // The picture of the desktop the host stored in _SCREENSAVER_SCREENSHOT before covering it;
    // none when the property is absent or cannot be read.
    PicturePtr Screenshot() const;

    // Starts delivering Resized and Gone; needs the application's event loop.
    void StartWatching();

signals:
    // The size to draw at changed (the window's or its screen's).
    void Resized(QSize size);
    void Gone();

private:
    HostWindow(xcb_connection_t* connection, uint32_t id, uint32_t root, QSize size,
               QSize screenSize, WarningSink warn);
    void ReadEvents();

    xcb_connection_t* connection_;
    uint32_t id_;
    uint32_t root_;
    QSize size_;
    QSize screenSize_;
    WarningSink warn_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
