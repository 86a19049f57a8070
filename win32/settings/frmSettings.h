// The settings dialog of glimtuck.scr: a window of native controls built from the control table
// and driven by the settings form; the user's actions in, the form's state out. Laid out at its
// monitor's density, and again when that changes.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "app/Outcome.h"
#include "app/Variables.h"
#include "app/Warning.h"
#include "geometry/Twips.h"
#include "ports/ProgramEnd.h"
#include "ports/SettingsWindow.h"
#include "settings/SettingsControls.h"
#include "settings/SettingsForm.h"
#include "win32/platform/UniqueHandle.h"
#include "win32/settings/ColourPictures.h"
#include "win32/settings/DialogControls.h"
#include "win32/settings/DialogKeys.h"
#include "win32/settings/DialogScrollBars.h"

class frmSettings final : public SettingsWindow, private ProgramEnd {
public:
    frmSettings(HINSTANCE instance, Variables& variables, TextStore& store, WarningSink warn);
    frmSettings(const frmSettings&) = delete;
    frmSettings& operator=(const frmSettings&) = delete;

    // Makes the window and its controls, loads the form and shows the window, owned by and
    // centred on the window that asked for it where that is a window; the reason when the
    // window cannot be made.
    Status Create(HWND asking);
    // Runs the messages until the form ends the program; the program's exit status.
    int Run();

    void ShowApplicationIcon(ControlId picture) override;
    void ControlChanged(ControlId control) override;
    void ShowSaveFailed(const std::string& location) override;
    void ShowStoreUnreadable(const std::string& notice) override;
    void AskToReplaceStore(const std::string& question) override;

private:
    // ProgramEnd
    void EndProgram(int status) override;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Scrolled(HWND bar, WPARAM request);
    // The whole window's size at a density.
    SIZE FrameAt(const PixelScale& scale) const;
    // The window, its controls, fonts, gradient and icon at a new density; the window's top-left
    // corner goes where the system suggests.
    void ChangeDensity(const PixelScale& scale, const RECT* suggested);
    void ShowPictureIcon();

    HINSTANCE instance_;
    WarningSink warn_;
    PixelScale scale_;
    SettingsForm form_;
    DialogControls controls_;
    ColourPictures pictures_;
    DialogKeys keys_;
    DialogScrollBars bars_;
    UniqueIcon bigIcon_;
    UniqueIcon smallIcon_;
    // The picture box's icon, at the box's size.
    std::optional<ControlId> iconPicture_;
    UniqueIcon pictureIcon_;
    // A hidden owner that keeps the dialog off the task bar when no window asked for it.
    UniqueWindow owner_;
    // Last, so it goes first, with its controls, while all its messages reach is still there.
    UniqueWindow window_;
};
