// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
#include "qt/platform/Compositor.h"

#include <xcb/xcb.h>

#include <string>

#include "qt/platform/X11Connection.h"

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
