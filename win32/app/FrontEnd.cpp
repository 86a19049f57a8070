// The Windows front end's parts of the start-up.
#include "win32/app/FrontEnd.h"

#include <objbase.h>

#include "win32/saver/frmMain.h"
#include "win32/settings/frmSettings.h"

Win32StartupParts::Win32StartupParts(HINSTANCE instance, WarningSink warn)
    : instance_(instance), warn_(warn) {}

Win32StartupParts::~Win32StartupParts() {
    settingsDialog_.reset();
    saverWindow_.reset();
    if (comStarted_) CoUninitialize();
}

Outcome<SaverForm*> Win32StartupParts::OpenSaverWindow(Mode mode, Variables& variables) {
    // The snapshot's picture is an OLE object.
    if (mode == Mode::Run) {
        if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
            return Outcome<SaverForm*>::Failure("the picture library (COM) could not start");
        }
        comStarted_ = true;
    }
    saverWindow_ = std::make_unique<SaverWindowGdi>(instance_, variables, pointer_, warn_);
    if (!saverWindow_->Made()) {
        return Outcome<SaverForm*>::Failure("the saver window could not be made");
    }
    return &saverWindow_->Form();
}

Status Win32StartupParts::OpenSettingsDialog(Variables& variables) {
    settingsDialog_ = std::make_unique<SettingsDialog>(instance_, variables, store_, warn_);
    return settingsDialog_->Create();
}

int Win32StartupParts::RunEvents() {
    if (settingsDialog_) return settingsDialog_->Run();
    return saverWindow_->RunEvents();
}
