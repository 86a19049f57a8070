// Keys and focus in the settings dialog, a window of its own without the system's dialog
// manager: Tab and Shift+Tab through the table's tab order, Enter and Esc to the form, the
// default border on the button Enter presses, and the focus given back when the dialog is
// active again.
#pragma once

#include <windows.h>

#include "settings/SettingsControls.h"
#include "settings/SettingsForm.h"
#include "win32/settings/DialogControls.h"

class DialogKeys {
public:
    DialogKeys(SettingsForm& form, const DialogControls& controls)
        : form_(form), controls_(controls) {}

    // A key for the dialog, before the focused control sees it; true when taken.
    bool Take(const MSG& message, HWND dialog);
    // After each message: the default border follows the focus.
    void FollowFocus();
    // The focus on the first control of the tab order, the default border on the default
    // button.
    void FocusFirst();
    // The dialog was deactivated: its focus is kept for its return.
    void Deactivated() { keptFocus_ = GetFocus(); }
    // The dialog is active again: true when the kept focus was given back.
    bool Activated(HWND dialog);

private:
    void MoveFocus(bool backwards);
    void ShowDefaultButton(ControlId pushed);
    // The control with the focus; a focus on none of them (the window itself) counts as a
    // label's.
    ControlId Focused() const;

    SettingsForm& form_;
    const DialogControls& controls_;
    HWND lastFocus_ = nullptr;
    HWND keptFocus_ = nullptr;
};
