// The seat's keyboard and pointer over the saver's surfaces: keys through xkbcommon with the
// keymap the compositor sends, pointer motions, button releases, and the pointer hidden.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "saver/EndingKey.h"

class WaylandConnection;
struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

class SeatInput {
public:
    struct Handlers {
        // A key went down: its kind and the text it typed (UTF-8; empty for none).
        std::function<void(KeyKind, const std::string&)> key;
        // Where the pointer is, in the surface's own coordinates in the compositor's fixed-point
        // units (wl_fixed_t): when it enters one of our surfaces and at every motion report over
        // it (some repeat the place it had).
        std::function<void(wl_surface*, int32_t x, int32_t y)> pointerAt;
        // A button came up over one of our surfaces.
        std::function<void()> buttonReleased;
        // The keyboard came to one of our surfaces, or left one.
        std::function<void(wl_surface*)> keyboardEntered;
        std::function<void()> keyboardLeft;
        // The seat got or lost its keyboard after the start (HasKeyboard tells the first).
        std::function<void(bool present)> keyboardAttached;
    };

    SeatInput(WaylandConnection& connection, Handlers handlers);
    ~SeatInput();
    SeatInput(const SeatInput&) = delete;
    SeatInput& operator=(const SeatInput&) = delete;

    // Whether the pointer shows over our surfaces; applies at once where it is.
    void SetPointerHidden(bool hidden);
    // Hides it again where the compositor may have put its own cursor back without a new
    // entry (sway does when an output is added).
    void ReapplyCursor() { ApplyCursor(); }
    bool HasKeyboard() const { return keyboard_ != nullptr; }
    // Whether the seat has a pointer.
    bool HasPointer() const { return pointer_ != nullptr; }
    // Whether the pointer is over one of our surfaces (it has entered one and not left).
    bool PointerInside() const { return pointerInside_; }

private:
    void Capabilities(uint32_t capabilities, bool announce = true);
    void Keymap(uint32_t format, int fd, uint32_t size);
    void Key(uint32_t key);
    void PointerEntered(uint32_t serial, wl_surface* surface, int32_t x, int32_t y);
    void ApplyCursor();

    static const struct wl_keyboard_listener kKeyboardListener;
    static const struct wl_pointer_listener kPointerListener;

    WaylandConnection& connection_;
    Handlers handlers_;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;

    bool pointerHidden_ = false;
    bool pointerInside_ = false;
    uint32_t enterSerial_ = 0;
    wl_surface* pointerSurface_ = nullptr;  // the one it entered last
};
