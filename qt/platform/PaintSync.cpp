// Exposure, a synchronous paint and a round trip to the X server.
#include "qt/platform/PaintSync.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <string>

#include "qt/platform/X11Connection.h"

namespace {

// Only window-system and posted events: no timers, no input, no socket notifiers.
constexpr QEventLoop::ProcessEventsFlags kStartupSafe = QEventLoop::ExcludeUserInputEvents |
                                                        QEventLoop::ExcludeSocketNotifiers |
                                                        QEventLoop::X11ExcludeTimers;

// Every request sent so far has been carried out once a reply comes back.
void RoundTrip() {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return;
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace

Status PaintAndSync(QWidget& window, std::chrono::milliseconds limit) {
    QWindow* handle = window.windowHandle();
    if (handle == nullptr || !window.isVisible()) return Status::Failure("the window is not shown");
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool paintedOnExpose = false;
    while (!handle->isExposed()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return Status::Failure("the window was not exposed within " +
                                   std::to_string(limit.count()) + " ms");
        }
        RoundTrip();  // the map is done, its Expose on the way
        QCoreApplication::processEvents(kStartupSafe);
        // Qt paints the whole newly exposed window at once, inside that call.
        paintedOnExpose = handle->isExposed();
    }
    if (!paintedOnExpose) window.repaint();
    RoundTrip();
    return Succeeded();
}
