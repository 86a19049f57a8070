// What the start-up needs on Windows: the argument text of the command line, the registry store,
// the saver window over every monitor, the native dialog, and the message loop.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/Warning.h"
#include "ports/StartupParts.h"
#include "system/PointerCounter.h"
#include "win32/app/SettingsStore.h"
#include "win32/snapshot/DesktopSnapshot.h"

// What follows the program's name: the name is skipped as the system reads it (quoted, or up to
// the first blank), then the blanks that separate it from the arguments; the rest stands as it is.
std::wstring ArgumentTextOf(std::wstring_view commandLine);

class frmMain;
class frmSettings;

class FrontEnd final : public StartupParts {
public:
    // With countTicks, the saver reports its ticks for the benchmark; dialogOwner is the window
    // that asked for the settings dialog, or none.
    FrontEnd(HINSTANCE instance, WarningSink warn, bool countTicks, HWND dialogOwner);
    ~FrontEnd() override;
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    TextStore& Store() override { return store_; }
    Outcome<SaverForm*> OpenSaverWindow(Mode mode, Variables& variables) override;
    Status OpenSettingsDialog(Variables& variables) override;
    int RunEvents() override;

private:
    HINSTANCE instance_;
    WarningSink warn_;
    bool countTicks_;
    HWND dialogOwner_;
    RegistryStore store_;
    PointerCounter pointer_;
    ComApartment com_;
    // The windows go first, COM after them.
    std::unique_ptr<frmMain> saverWindow_;
    std::unique_ptr<frmSettings> settingsDialog_;
};
