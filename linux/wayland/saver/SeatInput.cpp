// Keyboard and pointer of the seat.
#include "wayland/saver/SeatInput.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <array>

#include "wayland/platform/WaylandConnection.h"
#include "wayland/saver/KeyKindOfKeysym.h"

namespace {

// Wayland's key codes are the kernel's; xkbcommon's are those of X, eight above.
constexpr uint32_t kXkbKeycodeOffset = 8;
constexpr size_t kLongestKeyText = 64;

}  // namespace

const wl_keyboard_listener SeatInput::kKeyboardListener = [] {
    wl_keyboard_listener l{};
    l.keymap = [](void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
        static_cast<SeatInput*>(data)->Keymap(format, fd, size);
    };
    // Keys already down when the keyboard comes to us were pressed for something else.
    l.enter = [](void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
        auto* input = static_cast<SeatInput*>(data);
        if (surface != nullptr && input->handlers_.keyboardEntered)
            input->handlers_.keyboardEntered(surface);
    };
    l.leave = [](void* data, wl_keyboard*, uint32_t, wl_surface*) {
        auto* input = static_cast<SeatInput*>(data);
        if (input->handlers_.keyboardLeft) input->handlers_.keyboardLeft();
    };
    l.key = [](void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
        if (state == WL_KEYBOARD_KEY_STATE_PRESSED) static_cast<SeatInput*>(data)->Key(key);
    };
    l.modifiers = [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                     uint32_t locked, uint32_t group) {
        auto* input = static_cast<SeatInput*>(data);
        if (input->state_ != nullptr)
            xkb_state_update_mask(input->state_, depressed, latched, locked, 0, 0, group);
    };
    l.repeat_info = [](void*, wl_keyboard*, int32_t, int32_t) {};
    return l;
}();

const wl_pointer_listener SeatInput::kPointerListener = [] {
    wl_pointer_listener l{};
    l.enter = [](void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                 wl_fixed_t y) {
        static_cast<SeatInput*>(data)->PointerEntered(serial, surface, x, y);
    };
    l.leave = [](void* data, wl_pointer*, uint32_t, wl_surface*) {
        auto* input = static_cast<SeatInput*>(data);
        input->pointerInside_ = false;
        input->pointerSurface_ = nullptr;
    };
    l.motion = [](void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
        auto* input = static_cast<SeatInput*>(data);
        if (input->pointerSurface_ == nullptr || !input->handlers_.pointerAt) return;
        input->handlers_.pointerAt(input->pointerSurface_, x, y);
    };
    l.button = [](void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
        auto* input = static_cast<SeatInput*>(data);
        if (state == WL_POINTER_BUTTON_STATE_RELEASED && input->handlers_.buttonReleased)
            input->handlers_.buttonReleased();
    };
    l.axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {};
    l.frame = [](void*, wl_pointer*) {};
    l.axis_source = [](void*, wl_pointer*, uint32_t) {};
    l.axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {};
    l.axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {};
    return l;
}();

SeatInput::SeatInput(WaylandConnection& connection, Handlers handlers)
    : connection_(connection), handlers_(std::move(handlers)) {
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    connection_.OnSeatCapabilities([this](uint32_t capabilities) { Capabilities(capabilities); });
    Capabilities(connection_.SeatCapabilities(), false);
}

SeatInput::~SeatInput() {
    connection_.OnSeatCapabilities({});
    if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
    if (pointer_ != nullptr) wl_pointer_destroy(pointer_);
    if (state_ != nullptr) xkb_state_unref(state_);
    if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
    if (xkb_ != nullptr) xkb_context_unref(xkb_);
}

void SeatInput::Capabilities(uint32_t capabilities, bool announce) {
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (keyboard && keyboard_ == nullptr) {
        keyboard_ = wl_seat_get_keyboard(connection_.Seat());
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
        if (announce && handlers_.keyboardAttached) handlers_.keyboardAttached(true);
    } else if (!keyboard && keyboard_ != nullptr) {
        wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
        if (announce && handlers_.keyboardAttached) handlers_.keyboardAttached(false);
    }
    if (pointer && pointer_ == nullptr) {
        pointer_ = wl_seat_get_pointer(connection_.Seat());
        wl_pointer_add_listener(pointer_, &kPointerListener, this);
    } else if (!pointer && pointer_ != nullptr) {
        wl_pointer_destroy(pointer_);
        pointer_ = nullptr;
        pointerInside_ = false;
        pointerSurface_ = nullptr;
    }
}

void SeatInput::Keymap(uint32_t format, int fd, uint32_t size) {
    // A new keymap replaces the old one (a virtual keyboard sends its own).
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || xkb_ == nullptr) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap* keymap =
        xkb_keymap_new_from_string(xkb_, static_cast<const char*>(text), XKB_KEYMAP_FORMAT_TEXT_V1,
                                   XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (keymap == nullptr) return;
    if (state_ != nullptr) xkb_state_unref(state_);
    if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = xkb_state_new(keymap_);
}

void SeatInput::Key(uint32_t key) {
    if (state_ == nullptr || !handlers_.key) return;
    const xkb_keycode_t code = key + kXkbKeycodeOffset;
    const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state_, code);
    std::array<char, kLongestKeyText> text{};
    xkb_state_key_get_utf8(state_, code, text.data(), text.size());
    handlers_.key(KeyKindOfKeysym(keysym), std::string(text.data()));
}

void SeatInput::PointerEntered(uint32_t serial, wl_surface* surface, int32_t x, int32_t y) {
    pointerInside_ = true;
    enterSerial_ = serial;
    pointerSurface_ = surface;
    ApplyCursor();
    if (handlers_.pointerAt) handlers_.pointerAt(surface, x, y);
}

void SeatInput::SetPointerHidden(bool hidden) {
    if (hidden == pointerHidden_) return;
    pointerHidden_ = hidden;
    ApplyCursor();
}

void SeatInput::ApplyCursor() {
    if (pointer_ == nullptr || !pointerInside_) return;
    // No surface: no pointer over ours. Shown again, it is the compositor's default, which it
    // takes back as soon as the pointer leaves our surfaces.
    if (pointerHidden_) wl_pointer_set_cursor(pointer_, enterSerial_, nullptr, 0, 0);
}
