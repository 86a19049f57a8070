// The monitors as the X server's RandR reports them at the moment of asking (Qt's own list may
// lag behind a change), or as Qt reports them off X11; put through the monitor arithmetic.
#include "x11/platform/DesktopArea.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <optional>
#include <vector>

#include "geometry/DeviceRatio.h"
#include "qtlayer/X11Connection.h"
#include "saver/MonitorLayout.h"

namespace {

struct Monitors {
    std::vector<MonitorRect> rects;
    std::optional<std::size_t> primary;
};

// The X server's active monitors, in its pixels; none without RandR 1.5.
std::optional<Monitors> RandrMonitors(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (randr == nullptr || randr->present == 0) return std::nullopt;
    // X servers of today have one screen, however many monitors it spans.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) return std::nullopt;
    const XcbReply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(
        connection, xcb_randr_get_monitors(connection, screen->root, 1), nullptr));
    if (!reply || reply->nMonitors == 0) return std::nullopt;
    Monitors monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem > 0;
         xcb_randr_monitor_info_next(&it)) {
        if (it.data->primary != 0) monitors.primary = monitors.rects.size();
        monitors.rects.push_back(
            MonitorRect{it.data->x, it.data->y, it.data->width, it.data->height});
    }
    return monitors;
}

Monitors QtMonitors(const QScreen* screen) {
    Monitors monitors;
    const QScreen* primaryScreen = QGuiApplication::primaryScreen();
    for (const QScreen* sibling : screen->virtualSiblings()) {
        if (sibling == primaryScreen) monitors.primary = monitors.rects.size();
        const QRect r = sibling->geometry();
        monitors.rects.push_back(MonitorRect{r.x(), r.y(), r.width(), r.height()});
    }
    return monitors;
}

// X reports device pixels, Qt's geometry is in logical ones.
Monitors Scaled(Monitors monitors, double ratio) {
    for (MonitorRect& m : monitors.rects) {
        m = MonitorRect{LogicalPlace(m.left, ratio), LogicalPlace(m.top, ratio),
                        LogicalLength(m.width, ratio), LogicalLength(m.height, ratio)};
    }
    return monitors;
}

Monitors MonitorsBeside(const QScreen* screen) {
    if (xcb_connection_t* connection = X11Connection()) {
        if (std::optional<Monitors> randr = RandrMonitors(connection)) {
            return Scaled(std::move(*randr), screen->devicePixelRatio());
        }
    }
    return QtMonitors(screen);
}

}  // namespace

ScreenMetrics DesktopAreaMetrics(const QScreen* screen) {
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    ScreenMetrics metrics = MetricsOf(screen);
    if (screen == nullptr) return metrics;
    const MonitorRect area = CoveringArea(MonitorsBeside(screen).rects);
    if (!area.Empty()) metrics.geometry = QRect(area.left, area.top, area.width, area.height);
    return metrics;
}

QPoint DesktopNameCorner() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return DesktopAreaMetrics().geometry.bottomRight() + QPoint(1, 1);
    const Monitors monitors = MonitorsBeside(screen);
    const PixelPoint corner = NameCorner(monitors.rects, monitors.primary);
    return QPoint(corner.x, corner.y);
}

DesktopAreaWatch::DesktopAreaWatch(QObject* parent) : QObject(parent) {
    // A change arrives as several events and signals; the area is read once they are done.
    settle_.setSingleShot(true);
    settle_.setInterval(0);
    connect(&settle_, &QTimer::timeout, this, &DesktopAreaWatch::Changed);
    for (QScreen* screen : QGuiApplication::screens())
        Watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        Watch(screen);
        settle_.start();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { settle_.start(); });
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { settle_.start(); });
    // Qt 6.4 does not always pass a RandR change of monitors on to its screens: hear the
    // server's own notices too (Qt already asks for them on the root window).
    if (xcb_connection_t* connection = X11Connection()) {
        const xcb_query_extension_reply_t* randr =
            xcb_get_extension_data(connection, &xcb_randr_id);
        if (randr != nullptr && randr->present != 0) {
            randrFirstEvent_ = randr->first_event;
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
    }
}

DesktopAreaWatch::~DesktopAreaWatch() {
    if (randrFirstEvent_ >= 0 && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool DesktopAreaWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || randrFirstEvent_ < 0) return false;
    const int type = static_cast<const xcb_generic_event_t*>(message)->response_type & ~0x80;
    if (type == randrFirstEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
        type == randrFirstEvent_ + XCB_RANDR_NOTIFY) {
        settle_.start();
    }
    return false;  // Qt handles it as well
}

void DesktopAreaWatch::Watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, &settle_, qOverload<>(&QTimer::start));
    connect(screen, &QScreen::virtualGeometryChanged, &settle_, qOverload<>(&QTimer::start));
}
