// The Windows front end's parts of the start-up.
#include "win32/app/FrontEnd.h"

#include "win32/saver/frmMain.h"
#include "win32/settings/frmSettings.h"

std::wstring ArgumentTextOf(std::wstring_view commandLine) {
    size_t at = 0;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        // A quoted name ends at the next quote; no escapes inside it.
        const size_t close = commandLine.find(L'"', 1);
        at = close == std::wstring_view::npos ? commandLine.size() : close + 1;
    } else {
        while (at < commandLine.size() && commandLine[at] != L' ' && commandLine[at] != L'\t')
            ++at;
    }
    while (at < commandLine.size() && (commandLine[at] == L' ' || commandLine[at] == L'\t'))
        ++at;
    return std::wstring(commandLine.substr(at));
}

FrontEnd::FrontEnd(HINSTANCE instance, WarningSink warn, bool countTicks, HWND dialogOwner)
    : instance_(instance),
      warn_(std::move(warn)),
      countTicks_(countTicks),
      dialogOwner_(dialogOwner),
      store_(warn_) {}

// Here, where the windows' types are complete.
FrontEnd::~FrontEnd() = default;

Outcome<SaverForm*> FrontEnd::OpenSaverWindow(Mode mode, Variables& variables) {
    // The snapshot's picture is an OLE object.
    if (mode == Mode::Run) {
        if (const Status started = com_.Start(); !started) {
            return Outcome<SaverForm*>::Failure(started.Reason());
        }
    }
    saverWindow_ = std::make_unique<frmMain>(instance_, variables, pointer_, warn_, countTicks_);
    if (const Status made = saverWindow_->Create(); !made) {
        return Outcome<SaverForm*>::Failure(made.Reason());
    }
    // The run path paints at once; the configure path's window stays hidden and never paints.
    if (mode == Mode::Run) {
        if (const Status ready = saverWindow_->PrepareToPaint(); !ready) {
            return Outcome<SaverForm*>::Failure(ready.Reason());
        }
    }
    return &saverWindow_->Form();
}

Status FrontEnd::OpenSettingsDialog(Variables& variables) {
    settingsDialog_ = std::make_unique<frmSettings>(instance_, variables, store_, warn_);
    return settingsDialog_->Create(dialogOwner_);
}

int FrontEnd::RunEvents() {
    if (settingsDialog_) return settingsDialog_->Run();
    return saverWindow_->RunEvents();
}
