// What the settings form asks of the dialog that shows it.
#pragma once

#include <string>

// A control of the dialog's table (settings/SettingsControls.h); the port needs only its name.
enum class ControlId;

class SettingsWindow {
public:
    virtual ~SettingsWindow() = default;
    // The picture box and the window itself take the application icon.
    virtual void ShowApplicationIcon(ControlId picture) = 0;
    // The form wrote this control's state: show it again, read from the form. Showing it must
    // not run the control's notification a second time; the form has run it already.
    virtual void ControlChanged(ControlId control) = 0;
    // A save failed and the dialog stays open: tell the user where it tried to save.
    virtual void ShowSaveFailed(const std::string& location) = 0;
    // The stored settings could not be read, so the dialog shows the defaults: tell the user,
    // on screen, as the dialog opens.
    virtual void ShowStoreUnreadable(const std::string& notice) = 0;
    // OK would replace stored settings that could not be read: ask, with No the default (Enter
    // keeps the store); the answer goes to SettingsForm::ReplaceStoreAnswered.
    virtual void AskToReplaceStore(const std::string& question) = 0;
    // A control's notification (a bar's change, the check box's click) starts now; for
    // tracing, nothing to do by default.
    virtual void NotificationRaised(ControlId /*control*/) {}
};
