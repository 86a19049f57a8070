// The X server's answers the X11 saver waits for: the compositing manager's selection, the
// grabs, and the round trip after a paint.
#include "x11/platform/X11Server.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <string>

#include "qtlayer/X11Connection.h"

namespace {

template <typename Reply>
GrabAnswer AnswerOf(Reply* reply) {
    const XcbReply<Reply> owned(reply);
    if (!owned) return GrabAnswer::NotYet;
    switch (owned->status) {
        case XCB_GRAB_STATUS_SUCCESS:
            return GrabAnswer::Taken;
        case XCB_GRAB_STATUS_ALREADY_GRABBED:
        case XCB_GRAB_STATUS_FROZEN:
            return GrabAnswer::HeldElsewhere;
        default:
            return GrabAnswer::NotYet;
    }
}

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

// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
bool CompositorRunning() {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return false;
    // X servers of today have one screen, however many monitors it spans.
    const std::string name = "_NET_WM_CM_S0";
    const auto atomCookie =
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.c_str());
    const XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) return false;
    const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_NONE;
}

GrabAnswer GrabKeyboard(QWindow& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return GrabAnswer::Impossible;
    const auto id = static_cast<xcb_window_t>(window.winId());
    return AnswerOf(
        xcb_grab_keyboard_reply(connection,
                                xcb_grab_keyboard(connection, 0, id, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr));
}

GrabAnswer GrabPointer(QWindow& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return GrabAnswer::Impossible;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Every motion and button reaches this window, wherever the pointer is.
    constexpr uint16_t kEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                 XCB_EVENT_MASK_POINTER_MOTION;
    return AnswerOf(xcb_grab_pointer_reply(
        connection,
        xcb_grab_pointer(connection, 0, id, kEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr));
}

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
