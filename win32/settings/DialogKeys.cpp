// The dialog's keys and focus.
#include "win32/settings/DialogKeys.h"

#include <cstddef>

namespace {

// Focused must return some control even when none has the focus; a label takes that place because
// it is no push button.
constexpr ControlId kNoControl = ControlId::lblObjectTint;

}  // namespace

ControlId DialogKeys::Focused() const {
    return controls_.IdOf(GetFocus()).value_or(kNoControl);
}

bool DialogKeys::Take(const MSG& message, HWND dialog) {
    // Key releases and characters pass through untouched, as do Alt combinations, which arrive as
    // WM_SYSKEYDOWN.
    if (message.message != WM_KEYDOWN) return false;
    if (message.hwnd != dialog && !IsChild(dialog, message.hwnd)) return false;
    // An open list takes Enter and Esc itself, to close.
    const HWND list = controls_.Control(ControlId::cmbObjectTint);
    const bool listOpen = list != nullptr && SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != 0;
    switch (message.wParam) {
        case VK_TAB:
            if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
            MoveFocus(GetKeyState(VK_SHIFT) < 0);
            return true;
        case VK_RETURN:
            if (listOpen) return false;
            form_.UserPressedEnter(Focused());  // the notice box too
            return true;
        case VK_ESCAPE:
            if (listOpen) return false;
            // Esc counts as a click on the cancel button wherever the focus is.
            form_.UserClicked(kCancelButton);
            return true;
        default:
            return false;
    }
}

void DialogKeys::FollowFocus() {
    const HWND focus = GetFocus();
    // Runs after each message, so the buttons are restyled only when the focus has really moved.
    if (focus == lastFocus_) return;
    lastFocus_ = focus;
    ShowDefaultButton(SettingsForm::ButtonForEnter(Focused()));
}

void DialogKeys::FocusFirst() {
    SetFocus(controls_.Control(kSettingsTabOrder.front()));
    ShowDefaultButton(kDefaultButton);
}

bool DialogKeys::Activated(HWND dialog) {
    // The kept window may have been destroyed meanwhile, or may be the dialog itself; neither is a
    // child, so the caller learns that no focus was set.
    if (keptFocus_ == nullptr || !IsChild(dialog, keptFocus_)) return false;
    SetFocus(keptFocus_);
    return true;
}

void DialogKeys::MoveFocus(bool backwards) {
    const int count = int(kSettingsTabOrder.size());
    // The start when no control of the tab order has the focus: forwards from the last, so the
    // first step reaches index 0; backwards from 0, so it reaches the last.
    int at = backwards ? 0 : count - 1;
    if (const std::optional<ControlId> focused = controls_.IdOf(GetFocus())) {
        for (int i = 0; i < count; ++i) {
            if (kSettingsTabOrder[std::size_t(i)] == *focused) at = i;
        }
    }
    // Hidden and disabled controls are passed over. The last step comes back to the start, so with
    // no other candidate the focus stays put.
    for (int step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count: with 5
        // entries, one step back from 0 gives -1, then 4.
        const int next = ((at + (backwards ? -step : step)) % count + count) % count;
        const ControlId id = kSettingsTabOrder[std::size_t(next)];
        const HWND control = controls_.Control(id);
        if (control != nullptr && IsWindowEnabled(control) && IsWindowVisible(control)) {
            SetFocus(control);
            // As in a dialog box, a text box reached with Tab has its text selected.
            if (Entry(id).kind == ControlKind::TextBox) SendMessageW(control, EM_SETSEL, 0, -1);
            return;
        }
    }
}

void DialogKeys::ShowDefaultButton(ControlId pushed) {
    // The button that Enter presses wears the default border.
    for (const ControlEntry& entry : kSettingsControls) {
        if (entry.kind != ControlKind::PushButton) continue;
        SendMessageW(controls_.Control(entry.id), BM_SETSTYLE,
                     entry.id == pushed ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}
