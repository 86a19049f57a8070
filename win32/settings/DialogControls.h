// The dialog's controls made from the control table: one native control per entry at its place
// in twips, each in its entry's font, stacked in the table's order, laid out again when the
// density changes; and which control a window handle belongs to.
#pragma once

#include <windows.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "app/Outcome.h"
#include "geometry/Twips.h"
#include "settings/SettingsControls.h"
#include "settings/SettingsForm.h"
#include "win32/platform/UniqueHandle.h"

// The window classes the dialog's own pictures are made of, and what each is made with.
struct PictureClasses {
    const wchar_t* gradient;
    const wchar_t* swatch;
    void* createParam;  // CreateWindowExW's lpParam
};

class DialogControls {
public:
    // The scale is read when the controls and fonts are made and laid out.
    explicit DialogControls(const PixelScale& scale) : scale_(scale) {}

    // Makes every control of the table inside dialog, the bars at the form's values; the
    // reason, naming the control, when one cannot be made.
    Status Build(HWND dialog, HINSTANCE instance, const SettingsForm& form,
                 const PictureClasses& pictures);

    // None before Build.
    HWND Control(ControlId id) const { return controls_[Index(id)]; }
    // The control a window is, or lies inside (a drop-down list's parts); none for others.
    std::optional<ControlId> IdOf(HWND window) const;
    // A font of the table at the scale, made once and kept while the controls live or until
    // the next layout.
    HFONT Font(const ControlFont& font);
    // Every control at its place and in its font at the scale now, the dialog's own font too;
    // the fonts of the scale before are let go.
    void Layout(HWND dialog);

private:
    using Fonts = std::map<std::tuple<std::wstring, double, bool>, UniqueFont>;

    HWND Make(const ControlEntry& entry, HWND dialog, HINSTANCE instance, const SettingsForm& form,
              const PictureClasses& pictures);
    void Place(const ControlEntry& entry, HWND control) const;

    const PixelScale& scale_;
    // Declared before the controls, so they outlive them.
    Fonts fonts_;
    // Children of the dialog, which destroys them with itself.
    std::array<HWND, kControlCount> controls_{};
};
