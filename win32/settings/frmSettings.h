// The settings dialog of glimtuck.scr: native Win32 controls built from the control table and
// driven by the settings form; the user's actions in, the form's state out.
#pragma once

#include <windows.h>

#include <array>
#include <map>
#include <string>
#include <tuple>

#include "app/Outcome.h"
#include "app/Variables.h"
#include "app/Warning.h"
#include "geometry/Twips.h"
#include "ports/ProgramEnd.h"
#include "settings/SettingsControls.h"
#include "settings/SettingsForm.h"

class SettingsDialog final : public SettingsWindow, private ProgramEnd {
public:
    SettingsDialog(HINSTANCE instance, Variables& variables, TextStore& store, WarningSink warn);
    ~SettingsDialog() override;
    SettingsDialog(const SettingsDialog&) = delete;
    SettingsDialog& operator=(const SettingsDialog&) = delete;

    // Makes the window and its controls, loads the form and shows the window; the reason when
    // the window cannot be made.
    Status Create();
    // Runs the messages until the form ends the program; the program's exit status.
    int Run();

    void ShowApplicationIcon(ControlId picture) override;
    void ControlChanged(ControlId control) override;
    void ShowSaveFailed(const std::string& location) override;

private:
    // ProgramEnd
    void EndProgram(int status) override;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SwatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK GradientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static SettingsDialog* Of(HWND window);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Tab, Enter and Esc, before the focused control sees them; true when taken.
    bool TakeKey(const MSG& message);

    void CreateControls();
    HWND CreateControl(const ControlEntry& entry);
    HFONT Font(const ControlFont& font);
    HWND Control(ControlId id) const { return controls_[Index(id)]; }
    // The control a window handle belongs to, or none.
    bool IdOf(HWND control, ControlId& id) const;
    void Scrolled(HWND bar, int request);
    void MoveFocus(bool backwards);
    void ShowDefaultButton(ControlId pushed);
    void PaintSwatch(HWND swatch);
    void PaintGradient(HWND gradient);

    HINSTANCE instance_;
    SettingsForm form_;
    HWND owner_ = nullptr;
    HWND window_ = nullptr;
    std::array<HWND, kControlCount> controls_{};
    std::map<std::tuple<std::wstring, double, bool>, HFONT> fonts_;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HBRUSH backBrush_ = nullptr;
    PixelScale scale_;
};
