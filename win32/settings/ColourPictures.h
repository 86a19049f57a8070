// The dialog's colour pictures as window classes of their own: a swatch shows the colour the
// form holds for it; the gradient shows the form's image and hands presses and moves on it to
// the form.
#pragma once

#include <windows.h>

#include "app/Outcome.h"
#include "settings/SettingsForm.h"
#include "win32/settings/DialogControls.h"

class ColourPictures {
public:
    ColourPictures(SettingsForm& form, const DialogControls& controls)
        : form_(form), controls_(controls) {}
    ColourPictures(const ColourPictures&) = delete;
    ColourPictures& operator=(const ColourPictures&) = delete;

    // Registers both classes; the reason when the system refuses one.
    static Status Register(HINSTANCE instance);
    // What the controls are made of; each picture made so reaches this object.
    PictureClasses Classes() { return PictureClasses{kGradientClass, kSwatchClass, this}; }

private:
    static constexpr wchar_t kSwatchClass[] = L"GlimtuckSwatch";
    static constexpr wchar_t kGradientClass[] = L"GlimtuckGradient";

    static LRESULT CALLBACK SwatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK GradientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void PaintSwatch(HWND swatch) const;
    void PaintGradient(HWND gradient) const;

    SettingsForm& form_;
    const DialogControls& controls_;
};
