// The settings dialog's state and behaviour, written against a small window that each front end
// implements: the load, ShowSettings with its nested notifications, the mirrors, the check box,
// Default, OK, Cancel, the unload and the colour picks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/SaverSettings.h"
#include "app/Variables.h"
#include "app/Warning.h"
#include "ports/ProgramEnd.h"
#include "ports/SettingsWindow.h"
#include "ports/TextStore.h"
#include "settings/Gradient.h"
#include "settings/SettingsControls.h"

// The keys a scroll bar takes while it has the focus.
enum class BarKey { Left, Right, Up, Down, PageUp, PageDown, Home, End };

class SettingsForm {
public:
    // defaultBackColour is the toolkit's default back colour, which the swatches start in.
    SettingsForm(Variables& variables, TextStore& store, SettingsWindow& window, ProgramEnd& end,
                 WarningSink warn, int32_t defaultBackColour);

    // The form's own events.
    void Form_Load();
    void DefaultButton_Click();
    void cmdOK_Click();
    // The user's answer to the question whether OK may replace unreadable stored settings:
    // Yes saves as OK does, No leaves the store and the dialog as they are.
    void ReplaceStoreAnswered(bool replace);
    void cmdCancel_Click();
    // The close box, OK and Cancel all end here; only the first unload counts.
    void Unload();
    // Button and Shift are not examined: every button picks. X and Y are in image pixels.
    void GradientPicture_MouseDown(int16_t Button, int16_t Shift, double X, double Y);
    void GradientPicture_MouseMove(int16_t Button, int16_t Shift, double X, double Y);

    // What the user did to a control; each runs the control's notification when the value
    // changes, exactly as a change from code does.
    void UserScrolled(ControlId bar, int value);
    void UserChoseTint(int index);
    void UserClickedCheck(bool checked);
    void UserClicked(ControlId button);
    // A key on the bar with the focus: Right and Down add the bar's small step, Left and Up
    // take it, Page Down and Page Up add or take its large step, Home and End go to its ends.
    void UserPressedBarKey(ControlId bar, BarKey key);
    // Enter presses the push button that has the focus, and the default button everywhere
    // else.
    void UserPressedEnter(ControlId focused);
    // The button Enter presses while `focused` has the focus (a front end marks it as default).
    static ControlId ButtonForEnter(ControlId focused);

    // The state the window shows.
    int16_t BarValue(ControlId bar) const;
    ScrollRange BarRange(ControlId bar) const;
    const std::string& BoxText(ControlId box) const;
    bool Checked() const { return checked_; }
    const std::vector<std::string>& TintEntries() const { return tintEntries_; }
    int TintIndex() const { return tintIndex_; }  // -1: nothing selected
    int32_t BackColour(ControlId swatch) const;
    bool Ended() const { return ended_; }
    const GradientPixels& GradientImage() const { return gradient_; }
    // The packed colour shown at a point of the gradient; nothing outside the image.
    std::optional<int32_t> GradientPoint(double x, double y) const;

private:
    struct NumberColumn {
        int16_t SettingsRecord::*field;
        ControlId box;
        ControlId bar;
    };
    // One column per setting shown by a bar, in the order ShowSettings fills them.
    static constexpr std::array<NumberColumn, 4> kColumns{{
        {&SettingsRecord::NumberOfObjects, ControlId::txtNumberOfObjects, ControlId::HScroll1},
        {&SettingsRecord::ObjectSize, ControlId::txtObjectSize, ControlId::HScroll2},
        {&SettingsRecord::JumpSpeed, ControlId::txtJumpSpeed, ControlId::HScroll3},
        {&SettingsRecord::OverallSpeed, ControlId::txtOverallSpeed, ControlId::HScroll4},
    }};

    void ShowSettings();
    void HScroll1_Change();
    void HScroll2_Change();
    void HScroll3_Change();
    void HScroll4_Change();
    void DesktopBackgroundCheck_Click();
    void Form_Unload();

    void Mirror(std::size_t column);
    void RunChange(std::size_t column);
    // Setting a value from code: the window shows it, and the notification runs at once when
    // the value changed.
    void SetBarValue(std::size_t column, int value);
    void SetBoxText(ControlId box, std::string text);
    void SetChecked(bool checked);
    void SetTintIndex(int index);
    void SetBackColour(ControlId swatch, int32_t colour);
    static std::size_t ColumnOfBar(ControlId bar);
    static std::size_t ColumnOfBox(ControlId box);

    Variables& variables_;
    TextStore& store_;
    SettingsWindow& window_;
    ProgramEnd& end_;
    WarningSink warn_;
    GradientPixels gradient_;

    std::vector<std::string> tintEntries_;
    int tintIndex_ = -1;
    std::array<int16_t, 4> barValues_{};
    std::array<std::string, 4> boxTexts_;
    bool checked_ = false;
    int32_t currentColour_;
    int32_t newColour_;
    bool ended_ = false;
    bool replaceAllowed_ = false;  // the user agreed to replace unreadable stored settings
};
