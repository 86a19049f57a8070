// Keysyms sorted into typing, editing, navigation, function and modifier keys.
#include "wayland/saver/KeyKindOfKeysym.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace {

// The keysyms of keys without a character of their own (function keys, keypad, modifiers,
// media keys) lie in these blocks; the others are characters.
constexpr uint32_t kFunctionBlockFirst = 0xff00;
constexpr uint32_t kFunctionBlockLast = 0xffff;
constexpr uint32_t kIsoBlockFirst = 0xfe00;  // ISO locks, groups, dead keys, pointer keys
constexpr uint32_t kIsoBlockLast = 0xfeff;
constexpr uint32_t kVendorFirst = 0x10080000;  // XF86 media and launch keys

}  // namespace

KeyKind KeyKindOfKeysym(uint32_t keysym) {
    switch (keysym) {
        case XKB_KEY_Escape:
        case XKB_KEY_Tab:
        case XKB_KEY_ISO_Left_Tab:
        case XKB_KEY_BackSpace:
        case XKB_KEY_Return:
        case XKB_KEY_KP_Enter:
        case XKB_KEY_Linefeed:
            return KeyKind::Typing;
        case XKB_KEY_Delete:
        case XKB_KEY_KP_Delete:
        case XKB_KEY_Insert:
        case XKB_KEY_KP_Insert:
        case XKB_KEY_Home:
        case XKB_KEY_KP_Home:
        case XKB_KEY_End:
        case XKB_KEY_KP_End:
        case XKB_KEY_Prior:
        case XKB_KEY_KP_Prior:
        case XKB_KEY_Next:
        case XKB_KEY_KP_Next:
        case XKB_KEY_Clear:
        case XKB_KEY_KP_Begin:
            return KeyKind::Editing;
        case XKB_KEY_Left:
        case XKB_KEY_Right:
        case XKB_KEY_Up:
        case XKB_KEY_Down:
        case XKB_KEY_KP_Left:
        case XKB_KEY_KP_Right:
        case XKB_KEY_KP_Up:
        case XKB_KEY_KP_Down:
            return KeyKind::Navigation;
        case XKB_KEY_Shift_L:
        case XKB_KEY_Shift_R:
        case XKB_KEY_Control_L:
        case XKB_KEY_Control_R:
        case XKB_KEY_Caps_Lock:
        case XKB_KEY_Shift_Lock:
        case XKB_KEY_Meta_L:
        case XKB_KEY_Meta_R:
        case XKB_KEY_Alt_L:
        case XKB_KEY_Alt_R:
        case XKB_KEY_Super_L:
        case XKB_KEY_Super_R:
        case XKB_KEY_Hyper_L:
        case XKB_KEY_Hyper_R:
        case XKB_KEY_Num_Lock:
        case XKB_KEY_Scroll_Lock:
        case XKB_KEY_Mode_switch:
        case XKB_KEY_ISO_Level3_Shift:
        case XKB_KEY_ISO_Level3_Latch:
        case XKB_KEY_ISO_Level3_Lock:
        case XKB_KEY_ISO_Level5_Shift:
        case XKB_KEY_ISO_Level5_Latch:
        case XKB_KEY_ISO_Level5_Lock:
        case XKB_KEY_ISO_Group_Latch:
        case XKB_KEY_ISO_Group_Lock:
        case XKB_KEY_ISO_Next_Group:
        case XKB_KEY_ISO_Prev_Group:
        case XKB_KEY_ISO_First_Group:
        case XKB_KEY_ISO_Last_Group:
            return KeyKind::Modifier;
        default:
            break;
    }
    // Keypad digits and operators type their character.
    if (keysym >= XKB_KEY_KP_Space && keysym <= XKB_KEY_KP_9) return KeyKind::Typing;
    if ((keysym >= kFunctionBlockFirst && keysym <= kFunctionBlockLast) ||
        (keysym >= kIsoBlockFirst && keysym <= kIsoBlockLast) || keysym >= kVendorFirst) {
        // Dead keys only start a character; what they give comes with the next key.
        return KeyKind::Function;
    }
    return KeyKind::Typing;
}
