// The settings dialog's behaviour: what each event does to the record, the controls' state and
// the window, in the order the dialog runs it.
#include "settings/SettingsForm.h"
#include "startup/SettingsTransfer.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "app/DecimalText.h"
#include "app/PackedColour.h"
#include "settings/SplitColor.h"

namespace {

// The dialog ends the program the same way, saved or not.
constexpr int kDialogEndStatus = 0;

}  // namespace

SettingsForm::SettingsForm(Variables& variables, TextStore& store, SettingsWindow& window,
                           ProgramEnd& end, WarningSink warn, int32_t defaultBackColour)
    : variables_(variables),
      store_(store),
      window_(window),
      end_(end),
      warn_(std::move(warn)),
      gradient_(MakeGradient()),
      currentColour_(defaultBackColour),
      newColour_(defaultBackColour) {
    // Before the load every bar stands at its minimum.
    for (std::size_t column = 0; column < kColumns.size(); ++column) {
        barValues_[column] = Entry(kColumns[column].bar).range.minimum;
    }
}

std::size_t SettingsForm::ColumnOfBar(ControlId bar) {
    for (std::size_t column = 0; column < kColumns.size(); ++column) {
        if (kColumns[column].bar == bar) return column;
    }
    throw std::logic_error("not a scroll bar: " + std::string(Entry(bar).name));
}

std::size_t SettingsForm::ColumnOfBox(ControlId box) {
    for (std::size_t column = 0; column < kColumns.size(); ++column) {
        if (kColumns[column].box == box) return column;
    }
    throw std::logic_error("not a number box: " + std::string(Entry(box).name));
}

int16_t SettingsForm::BarValue(ControlId bar) const {
    return barValues_[ColumnOfBar(bar)];
}

ScrollRange SettingsForm::BarRange(ControlId bar) const {
    return Entry(kColumns[ColumnOfBar(bar)].bar).range;
}

const std::string& SettingsForm::BoxText(ControlId box) const {
    return boxTexts_[ColumnOfBox(box)];
}

int32_t SettingsForm::BackColour(ControlId swatch) const {
    if (swatch == ControlId::CurrentColorPicture) return currentColour_;
    if (swatch == ControlId::NewColorPicture) return newColour_;
    throw std::logic_error("not a colour swatch: " + std::string(Entry(swatch).name));
}

std::optional<int32_t> SettingsForm::GradientPoint(double x, double y) const {
    if (!(x >= 0.0 && y >= 0.0 && x < kGradientWidth && y < kGradientHeight)) return std::nullopt;
    const auto column = static_cast<std::size_t>(std::floor(x));
    const auto row = static_cast<std::size_t>(std::floor(y));
    return gradient_[row * kGradientWidth + column];
}

// ---------------------------------------------------------------------------------------------
// Setting values from code.

void SettingsForm::SetBarValue(std::size_t column, int value) {
    // A bar holds no value outside its range: it stops at the nearer end.
    const ScrollRange range = Entry(kColumns[column].bar).range;
    const int16_t clamped = value < range.minimum
                                ? range.minimum
                                : (value > range.maximum ? range.maximum : int16_t(value));
    const bool changed = clamped != barValues_[column];
    barValues_[column] = clamped;
    window_.ControlChanged(kColumns[column].bar);
    if (changed) RunChange(column);
}

void SettingsForm::SetBoxText(ControlId box, std::string text) {
    boxTexts_[ColumnOfBox(box)] = std::move(text);
    window_.ControlChanged(box);
}

void SettingsForm::SetChecked(bool checked) {
    const bool changed = checked != checked_;
    checked_ = checked;
    window_.ControlChanged(ControlId::DesktopBackgroundCheck);
    if (changed) DesktopBackgroundCheck_Click();
}

void SettingsForm::SetTintIndex(int index) {
    tintIndex_ = index;
    window_.ControlChanged(ControlId::cmbObjectTint);
}

void SettingsForm::SetBackColour(ControlId swatch, int32_t colour) {
    (swatch == ControlId::CurrentColorPicture ? currentColour_ : newColour_) = colour;
    window_.ControlChanged(swatch);
}

// ---------------------------------------------------------------------------------------------
// Load, ShowSettings and the mirrors.

void SettingsForm::Form_Load() {
    window_.ShowApplicationIcon(ControlId::Picture1);
    for (const std::string_view name : kTintNames) {
        tintEntries_.emplace_back(name);
    }
    window_.ControlChanged(ControlId::cmbObjectTint);
    ShowSettings();
    if (const std::string failure = store_.ReadFailure(); !failure.empty()) {
        window_.ShowStoreUnreadable("The stored settings could not be read: " + store_.Location() +
                                    " " + failure +
                                    ".\n\nThe dialog shows the defaults. OK asks before it "
                                    "replaces the file; Cancel leaves it as it is.");
    }
}

void SettingsForm::ShowSettings() {
    const SettingsRecord& s = variables_.SaverSettings;
    SetBackColour(ControlId::CurrentColorPicture,
                  PackColour(s.RGBColorR, s.RGBColorG, s.RGBColorB));
    SetChecked(s.DesktopBackground == 1);
    // Any other value than 0 or 1 shows unchecked and is held as 0, which the saver treats the
    // same: the box and the record stay equal.
    if (s.DesktopBackground != 0 && s.DesktopBackground != 1) DesktopBackgroundCheck_Click();
    SetTintIndex(ClampToRange(s.ObjectTint, kObjectTintRange));
    // A value outside a bar's range (a hand-edited store) shows at the bar's nearer end, and
    // the box shows what its bar shows, so OK stores a value in range.
    for (std::size_t column = 0; column < kColumns.size(); ++column) {
        const NumberColumn& c = kColumns[column];
        const int16_t shown = ClampToRange(s.*c.field, Entry(c.bar).range);
        SetBoxText(c.box, DecimalText(shown));
        SetBarValue(column, s.*c.field);
    }
}

void SettingsForm::Mirror(std::size_t column) {
    SetBoxText(kColumns[column].box, DecimalText(barValues_[column]));
}

void SettingsForm::RunChange(std::size_t column) {
    switch (column) {
        case 0:
            HScroll1_Change();
            break;
        case 1:
            HScroll2_Change();
            break;
        case 2:
            HScroll3_Change();
            break;
        default:
            HScroll4_Change();
            break;
    }
}

void SettingsForm::HScroll1_Change() {
    window_.NotificationRaised(ControlId::HScroll1);
    Mirror(0);
}
void SettingsForm::HScroll2_Change() {
    window_.NotificationRaised(ControlId::HScroll2);
    Mirror(1);
}
void SettingsForm::HScroll3_Change() {
    window_.NotificationRaised(ControlId::HScroll3);
    Mirror(2);
}
void SettingsForm::HScroll4_Change() {
    window_.NotificationRaised(ControlId::HScroll4);
    Mirror(3);
}

// ---------------------------------------------------------------------------------------------
// Actions.

void SettingsForm::DesktopBackgroundCheck_Click() {
    window_.NotificationRaised(ControlId::DesktopBackgroundCheck);
    variables_.SaverSettings.DesktopBackground = checked_ ? 1 : 0;
}

void SettingsForm::DefaultButton_Click() {
    if (ended_) return;
    variables_.SaverSettings = DefaultSettings();
    ShowSettings();
}

void SettingsForm::cmdOK_Click() {
    if (ended_) return;
    // What could not be read may still be the user's: it goes only when they say so.
    if (const std::string failure = store_.ReadFailure(); !failure.empty() && !replaceAllowed_) {
        window_.AskToReplaceStore("The stored settings could not be read: " + store_.Location() +
                                  " " + failure +
                                  ".\n\nReplace them with the settings shown here? What the "
                                  "file holds now will be lost.");
        return;
    }
    const SettingsRecord& s = variables_.SaverSettings;
    // Store order; the tint and the four numbers come from the controls, not the record.
    const SettingsTexts texts{
        DecimalText(s.DesktopBackground),  DecimalText(int16_t(tintIndex_)),
        BoxText(ControlId::txtJumpSpeed),  BoxText(ControlId::txtOverallSpeed),
        BoxText(ControlId::txtObjectSize), BoxText(ControlId::txtNumberOfObjects),
        DecimalText(s.RGBColorR),          DecimalText(s.RGBColorG),
        DecimalText(s.RGBColorB),
    };
    const Status saved = SaveSettings(store_, texts);
    if (saved) {
        Unload();
        return;
    }
    // The dialog stays open so nothing the user chose is lost; the old file is still whole.
    if (!saved.Reason().empty()) warn_(saved.Reason());
    const std::string location = store_.Location();
    warn_("the settings could not be saved to " + location);
    window_.ShowSaveFailed(location);
}

void SettingsForm::ReplaceStoreAnswered(bool replace) {
    if (ended_ || !replace) return;
    replaceAllowed_ = true;
    cmdOK_Click();
}

void SettingsForm::cmdCancel_Click() {
    Unload();
}

void SettingsForm::Unload() {
    if (ended_) return;
    Form_Unload();
}

void SettingsForm::Form_Unload() {
    ended_ = true;
    end_.EndProgram(kDialogEndStatus);
}

void SettingsForm::GradientPicture_MouseDown(int16_t /*Button*/, int16_t /*Shift*/, double X,
                                             double Y) {
    if (ended_) return;
    // The border is not part of the picture: a press there picks nothing.
    const std::optional<int32_t> colour = GradientPoint(X, Y);
    if (!colour) return;
    SetBackColour(ControlId::CurrentColorPicture, *colour);
    const std::array<int16_t, 3> c = SplitColor(BackColour(ControlId::CurrentColorPicture));
    SettingsRecord& s = variables_.SaverSettings;
    s.RGBColorR = c[0];
    s.RGBColorG = c[1];
    s.RGBColorB = c[2];
    ShowSettings();
}

void SettingsForm::GradientPicture_MouseMove(int16_t /*Button*/, int16_t /*Shift*/, double X,
                                             double Y) {
    if (ended_) return;
    // Outside the image (a drag that left the box) the preview keeps its last colour.
    if (const std::optional<int32_t> colour = GradientPoint(X, Y)) {
        SetBackColour(ControlId::NewColorPicture, *colour);
    }
}

// ---------------------------------------------------------------------------------------------
// The user's actions.

void SettingsForm::UserScrolled(ControlId bar, int value) {
    if (ended_) return;
    SetBarValue(ColumnOfBar(bar), value);
}

void SettingsForm::UserChoseTint(int index) {
    if (ended_) return;
    // A list holds no index outside its entries.
    if (index < 0 || index >= int(tintEntries_.size())) return;
    SetTintIndex(index);
}

void SettingsForm::UserClickedCheck(bool checked) {
    if (ended_) return;
    SetChecked(checked);
}

void SettingsForm::UserClicked(ControlId button) {
    switch (button) {
        case ControlId::DefaultButton:
            DefaultButton_Click();
            break;
        case ControlId::cmdOK:
            cmdOK_Click();
            break;
        case ControlId::cmdCancel:
            cmdCancel_Click();
            break;
        default:
            throw std::logic_error("not a push button: " + std::string(Entry(button).name));
    }
}

void SettingsForm::UserPressedBarKey(ControlId bar, BarKey key) {
    if (ended_) return;
    const std::size_t column = ColumnOfBar(bar);
    const ControlEntry& entry = Entry(bar);
    const int value = barValues_[column];
    int target = value;
    switch (key) {
        case BarKey::Right:
        case BarKey::Down:
            target = value + entry.smallStep;
            break;
        case BarKey::Left:
        case BarKey::Up:
            target = value - entry.smallStep;
            break;
        case BarKey::PageDown:
            target = value + entry.largeStep;
            break;
        case BarKey::PageUp:
            target = value - entry.largeStep;
            break;
        case BarKey::Home:
            target = entry.range.minimum;
            break;
        case BarKey::End:
            target = entry.range.maximum;
            break;
    }
    SetBarValue(column, target);
}

ControlId SettingsForm::ButtonForEnter(ControlId focused) {
    return Entry(focused).kind == ControlKind::PushButton ? focused : kDefaultButton;
}

void SettingsForm::UserPressedEnter(ControlId focused) {
    if (ended_) return;
    UserClicked(ButtonForEnter(focused));
}
