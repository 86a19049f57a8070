// Keysyms sorted into the kinds the saver's key rule reads.
#include "wayland/saver/KeyKindOfKeysym.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace {

// Pairs X keysyms with the kind KeyKindOfKeysym must give them, for a table test that checks the
// rows one by one. Whatever enters text or acts like a character, Escape and Return included, is
// expected as typing, while arrows, editing keys and modifiers are kept apart.
struct Case {
    uint32_t keysym;
    KeyKind kind;
};

}  // namespace

TEST(KeyKindOfKeysym, SortsKeysLikeTheOtherFrontEnds) {
    // Keypad keys send different keysyms with Num Lock on and off: KP_7 is a typed digit, but
    // KP_Delete and KP_Up go with their main keyboard counterparts. A character without a named
    // keysym is 0x01000000 plus its code point. Function also takes keys outside the F row, such
    // as Print, dead accents and media keys.
    const Case cases[] = {
        {XKB_KEY_a, KeyKind::Typing},
        {XKB_KEY_Z, KeyKind::Typing},
        {XKB_KEY_space, KeyKind::Typing},
        {XKB_KEY_Escape, KeyKind::Typing},
        {XKB_KEY_Return, KeyKind::Typing},
        {XKB_KEY_KP_Enter, KeyKind::Typing},
        {XKB_KEY_Tab, KeyKind::Typing},
        {XKB_KEY_ISO_Left_Tab, KeyKind::Typing},
        {XKB_KEY_BackSpace, KeyKind::Typing},
        {XKB_KEY_KP_7, KeyKind::Typing},
        {XKB_KEY_KP_Add, KeyKind::Typing},
        {XKB_KEY_udiaeresis, KeyKind::Typing},
        {XKB_KEY_EuroSign, KeyKind::Typing},
        {0x01002603 /* U+2603 */, KeyKind::Typing},
        {XKB_KEY_Delete, KeyKind::Editing},
        {XKB_KEY_KP_Delete, KeyKind::Editing},
        {XKB_KEY_Insert, KeyKind::Editing},
        {XKB_KEY_Home, KeyKind::Editing},
        {XKB_KEY_End, KeyKind::Editing},
        {XKB_KEY_Page_Up, KeyKind::Editing},
        {XKB_KEY_KP_Next, KeyKind::Editing},
        {XKB_KEY_Left, KeyKind::Navigation},
        {XKB_KEY_KP_Up, KeyKind::Navigation},
        {XKB_KEY_F1, KeyKind::Function},
        {XKB_KEY_F12, KeyKind::Function},
        {XKB_KEY_Print, KeyKind::Function},
        {XKB_KEY_dead_acute, KeyKind::Function},
        {XKB_KEY_XF86AudioMute, KeyKind::Function},
        {XKB_KEY_Shift_L, KeyKind::Modifier},
        {XKB_KEY_Control_R, KeyKind::Modifier},
        {XKB_KEY_Alt_L, KeyKind::Modifier},
        {XKB_KEY_Super_L, KeyKind::Modifier},
        {XKB_KEY_Caps_Lock, KeyKind::Modifier},
        {XKB_KEY_ISO_Level3_Shift, KeyKind::Modifier},
        {XKB_KEY_Num_Lock, KeyKind::Modifier},
        {XKB_KEY_ISO_Next_Group, KeyKind::Modifier},
    };
    // EXPECT lets the remaining rows run after a mismatch.
    for (const Case& c : cases)
        EXPECT_EQ(KeyKindOfKeysym(c.keysym), c.kind) << std::hex << c.keysym;
}
