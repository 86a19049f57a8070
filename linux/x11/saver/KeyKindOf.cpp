// Qt's key codes sorted into typing, editing, navigation, function and modifier keys.
#include "x11/saver/KeyKindOf.h"

#include <QKeyEvent>

KeyKind KeyKindOf(const QKeyEvent& event) {
    const int key = event.key();
    switch (key) {
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Backspace:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_unknown:  // a character Qt has no code for: its text decides
            return KeyKind::Typing;
        case Qt::Key_Delete:
        case Qt::Key_Insert:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Clear:
            return KeyKind::Editing;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return KeyKind::Navigation;
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_Mode_switch:
            return KeyKind::Modifier;
        default:
            break;
    }
    // Qt's codes for keys without a character of their own (F1 and on, Print, media keys) start
    // here; below are the characters.
    constexpr int kFirstSpecialKey = 0x01000000;
    return key >= kFirstSpecialKey ? KeyKind::Function : KeyKind::Typing;
}
