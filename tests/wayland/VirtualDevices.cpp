// Gives a headless compositor's seat a pointer and a keyboard (virtual devices) and keeps them
// until killed, so the seat's cursor commands and wtype's keys reach clients as pointer and
// keyboard events from the first one on. Prints "ready" once the compositor has them.
// "nudge DX DY N" instead moves the pointer N times by DX, DY pixels (fractions too, which the
// seat's cursor commands cannot), each a motion of its own, and exits.
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

// Connects to the compositor, collects the two device managers and the seat from its registry,
// creates one pointer and one keyboard on that seat, and then serves the connection until it
// fails. The registry callback fills these globals during the first roundtrip, and main reads them
// only after it.
zwlr_virtual_pointer_manager_v1* pointers = nullptr;
zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
wl_seat* seat = nullptr;

// Interfaces are recognised by name and bound at version 1. Only the first seat is taken, so a
// later one cannot replace it.
void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat == nullptr) {
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
}
// The listener needs an entry for this event too, although a removed global changes nothing here.
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {Global, GlobalRemove};

uint32_t NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// Each motion in a frame of its own, and through to the compositor before the next.
int Nudge(wl_display* display, zwlr_virtual_pointer_v1* pointer, double dx, double dy, int n) {
    for (int i = 0; i < n; ++i) {
        zwlr_virtual_pointer_v1_motion(pointer, NowMs(), wl_fixed_from_double(dx),
                                       wl_fixed_from_double(dy));
        zwlr_virtual_pointer_v1_frame(pointer);
        if (wl_display_roundtrip(display) < 0) return 1;
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool nudge = argc == 5 && std::strcmp(argv[1], "nudge") == 0;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "virtual devices: no compositor\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, nullptr);
    wl_display_roundtrip(display);
    if (pointers == nullptr || keyboards == nullptr || seat == nullptr) {
        std::fprintf(stderr,
                     "virtual devices: the compositor makes no virtual pointer or "
                     "keyboard\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers, seat);
    if (nudge) {
        return Nudge(display, pointer, std::atof(argv[2]), std::atof(argv[3]), std::atoi(argv[4]));
    }
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboards, seat);
    wl_display_roundtrip(display);
    std::fprintf(stderr, "ready\n");
    std::fflush(stderr);
    while (wl_display_dispatch(display) >= 0) {
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_disconnect(display);
    return 0;
}
