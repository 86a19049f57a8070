// What the start-up needs on Windows: the registry store, the saver window over every monitor,
// the native dialog, and the message loop.
#pragma once

#include <windows.h>

#include <memory>

#include "app/Warning.h"
#include "platform/PointerCounter.h"
#include "ports/StartupParts.h"
#include "win32/app/SettingsStore.h"

class SaverWindowGdi;
class SettingsDialog;

class Win32StartupParts final : public StartupParts {
public:
    Win32StartupParts(HINSTANCE instance, WarningSink warn);
    ~Win32StartupParts() override;
    Win32StartupParts(const Win32StartupParts&) = delete;
    Win32StartupParts& operator=(const Win32StartupParts&) = delete;

    TextStore& Store() override { return store_; }
    Outcome<SaverForm*> OpenSaverWindow(Mode mode, Variables& variables) override;
    Status OpenSettingsDialog(Variables& variables) override;
    int RunEvents() override;

private:
    HINSTANCE instance_;
    WarningSink warn_;
    RegistryStore store_;
    PointerCounter pointer_;
    bool comStarted_ = false;
    std::unique_ptr<SaverWindowGdi> saverWindow_;
    std::unique_ptr<SettingsDialog> settingsDialog_;
};
