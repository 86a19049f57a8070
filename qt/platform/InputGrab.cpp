// The keyboard and pointer grabs as core X requests, answered by the server.
#include "qt/platform/InputGrab.h"

#include <xcb/xcb.h>

#include <QWindow>

#include "qt/platform/X11Connection.h"

namespace {

// Asks the X server for a grab and waits for its reply, which is sorted into a GrabAnswer. Both
// grab functions work alike: they take Qt's connection, answer Impossible without one, send the
// request for the window's id and pass the reply to AnswerOf. AnswerOf owns the reply and frees
// it. A missing reply counts as NotYet, as does any status other than success, already grabbed or
// frozen.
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

}  // namespace

GrabAnswer GrabKeyboard(QWindow& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return GrabAnswer::Impossible;
    // winId() creates the native window if there is none yet, so the request has an id to name.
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
    // Asynchronous modes keep pointer and keyboard events flowing during the grab. The two
    // XCB_NONE values leave the pointer unconfined and its cursor unchanged.
    return AnswerOf(xcb_grab_pointer_reply(
        connection,
        xcb_grab_pointer(connection, 0, id, kEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr));
}
