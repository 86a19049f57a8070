// The connection to the X server that Qt holds, and replies from it that free themselves.
#pragma once

#include <cstdlib>
#include <memory>

struct xcb_connection_t;

// None off X11, or before the application object exists.
xcb_connection_t* X11Connection();

// An xcb reply (or event): the C library's memory, freed when it goes.
struct FreeXcbReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, FreeXcbReply>;
