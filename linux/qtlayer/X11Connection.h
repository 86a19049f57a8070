// The connection to the X server that Qt holds, replies from it that free themselves, and the
// window-manager hint the dialog sets through it.
#pragma once

#include <cstdlib>
#include <memory>

class QWidget;
struct xcb_connection_t;

// None off X11, or before the application object exists.
xcb_connection_t* X11Connection();

// An xcb reply (or event): the C library's memory, freed when it goes.
struct FreeXcbReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, FreeXcbReply>;

// Sets _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER on the still unmapped window
// (Qt merges its own states into the property when it maps it), keeping it out of the task bar
// and the pager. Does nothing off X11.
void SkipTaskbar(QWidget& window);
