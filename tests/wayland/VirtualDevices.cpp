// Gives a headless compositor's seat a pointer and a keyboard (virtual devices) and keeps them
// until killed, so the seat's cursor commands and wtype's keys reach clients as pointer and
// keyboard events from the first one on. Prints "ready" once the compositor has them.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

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

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "virtual devices: no compositor\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, nullptr);
    // Returns once the compositor has answered the registry request, so Global has run for what it
    // announced.
    wl_display_roundtrip(display);
    if (pointers == nullptr || keyboards == nullptr || seat == nullptr) {
        std::fprintf(stderr,
                     "virtual devices: the compositor makes no virtual pointer or "
                     "keyboard\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers, seat);
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboards, seat);
    // The create requests are only queued until now; this roundtrip makes sure the compositor has
    // processed them before "ready" is printed.
    wl_display_roundtrip(display);
    // SwayTest::SetUp looks for this word on standard error before a test goes on.
    std::fprintf(stderr, "ready\n");
    std::fflush(stderr);
    // The devices last only as long as this connection. Dispatch blocks between events and returns
    // -1 once the connection breaks, as when the compositor quits.
    while (wl_display_dispatch(display) >= 0) {
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_disconnect(display);
    return 0;
}
