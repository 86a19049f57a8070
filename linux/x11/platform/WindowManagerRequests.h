// Requests to the window manager held back while the saver lives inside a host's window. Qt
// (6.4 at least) sends _NET_WM_STATE requests for every window it creates, its child windows
// too, whatever their flags; a host such as xsecurelock hears them on its root window and
// complains. The X11 saver's program takes libxcb's xcb_send_event in its place (the link
// exports it), so the requests can be dropped before they leave.
#pragma once

// From now on, a client message sent to ask the window manager for something (with the
// substructure-redirect mask, as EWMH asks) is not sent. Nothing else is held back.
void HoldBackWindowManagerRequests();
