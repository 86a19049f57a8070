// xcb_send_event in front of libxcb's own: the same call, except for the requests held back.
#include "x11/platform/WindowManagerRequests.h"

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <atomic>

namespace {

std::atomic<bool> heldBack{false};

using SendEvent = xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_window_t, uint32_t,
                                        const char*);

SendEvent LibxcbSendEvent() {
    static const auto send = reinterpret_cast<SendEvent>(dlsym(RTLD_NEXT, "xcb_send_event"));
    return send;
}

bool WindowManagerRequest(uint32_t mask, const char* event) {
    const auto type = uint8_t(event[0]) & 0x7F;  // the top bit only marks a sent event
    return type == XCB_CLIENT_MESSAGE && (mask & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
}

}  // namespace

void HoldBackWindowManagerRequests() {
    heldBack = true;
}

extern "C" xcb_void_cookie_t xcb_send_event(xcb_connection_t* connection, uint8_t propagate,
                                            xcb_window_t destination, uint32_t mask,
                                            const char* event) {
    if (heldBack && event != nullptr && WindowManagerRequest(mask, event)) return {0};
    const SendEvent send = LibxcbSendEvent();
    return send ? send(connection, propagate, destination, mask, event) : xcb_void_cookie_t{0};
}
