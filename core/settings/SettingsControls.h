// The settings dialog's window and every control on it, one table that each front end builds
// its dialog from: names, kinds, places in twips, texts, fonts, tab order, ranges and flags.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "geometry/Twips.h"

struct ScrollRange {
    int16_t minimum;
    int16_t maximum;
};

// A stored value outside a control's range shows at the range's nearer end.
constexpr int16_t ClampToRange(int16_t value, ScrollRange range) {
    return value < range.minimum ? range.minimum : (value > range.maximum ? range.maximum : value);
}

struct ControlFont {
    std::string_view face;
    double points;
    bool bold;
};

// The controls, from the top of the stacking order down. A control is named by this enum, so
// a misspelt name does not compile.
enum class ControlId {
    GradientPicture,
    CurrentColorPicture,
    NewColorPicture,
    DesktopBackgroundCheck,
    txtOverallSpeed,
    HScroll4,
    DefaultButton,
    HScroll3,
    txtJumpSpeed,
    HScroll2,
    HScroll1,
    Picture1,
    Text1,
    cmdCancel,
    cmdOK,
    txtObjectSize,
    txtNumberOfObjects,
    cmbObjectTint,
    Label13,
    Label12,
    Label11,
    Label10,
    Label8,
    Label7,
    Label6,
    Label5,
    Label4,
    Label3,
    Label2,
    lblSpeedRange,
    Label1,
    lblNumberOfObjects,
    lblObjectTint,
};
inline constexpr std::size_t kControlCount = std::size_t(ControlId::lblObjectTint) + 1;

constexpr std::size_t Index(ControlId id) {
    return static_cast<std::size_t>(id);
}

enum class ControlKind {
    Label,
    PictureBox,
    CheckBox,
    TextBox,
    ScrollBar,
    PushButton,
    DropDownList
};
enum class TextAlignment { Left, Centre };
// What a picture box shows.
enum class PictureRole { Empty, BackColour, Gradient, ApplicationIcon };

struct ControlEntry {
    ControlId id;
    std::string_view name;
    ControlKind kind;
    TwipsRect place;
    std::string_view text;  // caption or initial text, UTF-8
    ControlFont font;
    TextAlignment alignment = TextAlignment::Left;
    bool opaque = true;         // labels: filled with the window's back colour
    bool wordWrap = false;      // labels: wrap at word boundaries within the width
    bool sunkenBorder = false;  // the toolkit's sunken border
    int tabIndex = 0;
    // Labels and picture boxes take no focus: a focus there would be invisible and do nothing.
    bool tabStop = false;
    bool readOnly = false;  // text boxes
    bool multiLine = false;
    bool verticalScrollBar = false;
    ScrollRange range{0, 0};  // scroll bars; each starts at its minimum
    int16_t smallStep = 0;
    int16_t largeStep = 0;
    bool isDefault = false;  // push buttons: Enter presses it
    bool isCancel = false;   // push buttons: Esc presses it
    PictureRole picture = PictureRole::Empty;
    bool autoSize = false;  // picture boxes: the image plus its border sets the size
    // What a screen reader announces: the text of the label that names the control.
    std::string_view accessibleName = {};
};

struct WindowEntry {
    std::string_view name;
    std::string_view caption;
    int clientWidth;  // twips
    int clientHeight;
    ControlFont font;  // every control without a font of its own uses it
    // A fixed dialog frame with a close box only, and no task-bar entry.
    bool fixedFrame;
    bool taskbarEntry;
};

inline constexpr ControlFont kDialogFont{"Arial", 8.25, false};
inline constexpr ControlFont kNumberBoxFont{"Arial", 9.75, true};
inline constexpr ControlFont kMsSansSerif{"MS Sans Serif", 8.25, false};

inline constexpr WindowEntry kSettingsWindow{
    "frmSettings", "  ...::: Glimtuck Settings :::...", 7875, 3930, kDialogFont, true, false,
};

inline constexpr ScrollRange kNumberOfObjectsRange{1, 200};
inline constexpr ScrollRange kObjectSizeRange{1, 40};
inline constexpr ScrollRange kJumpSpeedRange{1, 40};
inline constexpr ScrollRange kOverallSpeedRange{1, 1000};
inline constexpr int16_t kScrollSmallStep = 1;
inline constexpr int16_t kScrollLargeStep = 10;

// Tint names in tint-index order: the entries of cmbObjectTint.
inline constexpr std::array<std::string_view, 17> kTintNames{
    "Multi-Colored", "Dark Colors", "Light Colors", "Blue",   "Green",      "Cyan",
    "Red",           "Violet",      "Gold",         "Gray",   "Light Blue", "Light Green",
    "Light Cyan",    "Light Red",   "Light Violet", "Yellow", "White",
};
inline constexpr ScrollRange kObjectTintRange{0, int16_t(kTintNames.size() - 1)};

inline constexpr std::string_view kCreditText = "Glimtuck screensaver, made by Vantorrel";
inline constexpr std::string_view kCopyrightText = "Copyright \u00A9 2026 Vantorrel";
inline constexpr std::string_view kInvitationText =
    "For more screensavers and information on custom screensavers go to:";
inline constexpr std::string_view kWebAddressText = "http://www.vantorrel.example";
inline constexpr std::string_view kNoticeText =
    "WARNING: This program is protected by copyright law and released under the MIT licence. "
    "Copying or distributing it, in whole or in part, is permitted only when every copy keeps the "
    "copyright notice and the permission notice of that licence; any other copying or "
    "distribution is unauthorised.\n"
    "\n"
    "E-mail: glimtuck@vantorrel.org\n"
    "\n"
    "Web: http://www.vantorrel.example\n"
    "\n"
    "This software is provided \"as is\", without warranty of any kind, express or implied. In "
    "no event shall Vantorrel be liable for any damage arising from its use.";

namespace settings_controls {

constexpr ControlEntry LabelEntry(ControlId id, std::string_view name, std::string_view text,
                                  TwipsRect place, int tab,
                                  TextAlignment alignment = TextAlignment::Centre,
                                  ControlFont font = kDialogFont, bool opaque = true) {
    ControlEntry c{id, name, ControlKind::Label, place, text, font};
    c.alignment = alignment;
    c.opaque = opaque;
    c.wordWrap = true;
    c.tabIndex = tab;
    c.accessibleName = text;
    return c;
}

// The static texts of the information block: left-aligned, on a transparent background.
constexpr ControlEntry InfoLabelEntry(ControlId id, std::string_view name, std::string_view text,
                                      TwipsRect place, int tab) {
    return LabelEntry(id, name, text, place, tab, TextAlignment::Left, kDialogFont, false);
}

constexpr ControlEntry PictureEntry(ControlId id, std::string_view name, TwipsRect place, int tab,
                                    PictureRole role) {
    ControlEntry c{id, name, ControlKind::PictureBox, place, "", kDialogFont};
    c.tabIndex = tab;
    c.picture = role;
    c.sunkenBorder = role != PictureRole::ApplicationIcon;
    c.autoSize = role == PictureRole::Gradient;
    return c;
}

constexpr ControlEntry NumberBoxEntry(ControlId id, std::string_view name, TwipsRect place,
                                      int tab) {
    ControlEntry c{id, name, ControlKind::TextBox, place, "", kNumberBoxFont};
    c.alignment = TextAlignment::Centre;
    c.sunkenBorder = true;
    c.tabIndex = tab;
    c.tabStop = true;
    c.readOnly = true;
    return c;
}

constexpr ControlEntry BarEntry(ControlId id, std::string_view name, TwipsRect place, int tab,
                                ScrollRange range) {
    ControlEntry c{id, name, ControlKind::ScrollBar, place, "", kDialogFont};
    c.tabIndex = tab;
    c.tabStop = true;
    c.range = range;
    c.smallStep = kScrollSmallStep;
    c.largeStep = kScrollLargeStep;
    return c;
}

constexpr ControlEntry ButtonEntry(ControlId id, std::string_view name, std::string_view text,
                                   TwipsRect place, int tab, bool isDefault = false,
                                   bool isCancel = false) {
    ControlEntry c{id, name, ControlKind::PushButton, place, text, kDialogFont};
    c.alignment = TextAlignment::Centre;
    c.tabIndex = tab;
    c.tabStop = true;
    c.isDefault = isDefault;
    c.isCancel = isCancel;
    return c;
}

constexpr ControlEntry CheckBoxEntry(ControlId id, std::string_view name, std::string_view text,
                                     TwipsRect place, int tab) {
    ControlEntry c{id, name, ControlKind::CheckBox, place, text, kDialogFont};
    c.tabIndex = tab;
    c.tabStop = true;
    return c;
}

constexpr ControlEntry NoticeBoxEntry(ControlId id, std::string_view name, std::string_view text,
                                      TwipsRect place, int tab) {
    ControlEntry c{id, name, ControlKind::TextBox, place, text, kDialogFont};
    c.sunkenBorder = true;
    c.tabIndex = tab;
    c.tabStop = true;
    c.multiLine = true;
    c.verticalScrollBar = true;
    return c;
}

constexpr ControlEntry DropDownListEntry(ControlId id, std::string_view name, TwipsRect place,
                                         int tab, ControlFont font) {
    ControlEntry c{id, name, ControlKind::DropDownList, place, "", font};
    c.tabIndex = tab;
    c.tabStop = true;
    return c;
}

constexpr ControlEntry Named(ControlEntry c, std::string_view accessibleName) {
    c.accessibleName = accessibleName;
    return c;
}

}  // namespace settings_controls

// Every control, from the top of the stacking order down; entry i is ControlId i.
inline constexpr std::array<ControlEntry, kControlCount> kSettingsControls = [] {
    using namespace settings_controls;
    using enum ControlId;
    return std::array<ControlEntry, kControlCount>{
        Named(PictureEntry(GradientPicture, "GradientPicture", {240, 1920, 1785, 990}, 30,
                           PictureRole::Gradient),
              "Click below for New Color"),
        Named(PictureEntry(CurrentColorPicture, "CurrentColorPicture", {240, 1200, 1785, 255}, 29,
                           PictureRole::BackColour),
              "Current Background Color"),
        Named(PictureEntry(NewColorPicture, "NewColorPicture", {240, 1800, 1785, 195}, 28,
                           PictureRole::BackColour),
              "New color"),
        Named(CheckBoxEntry(DesktopBackgroundCheck, "DesktopBackgroundCheck",
                            "Transparent Background", {2280, 960, 2175, 255}, 27),
              "Transparent Background"),
        Named(NumberBoxEntry(txtOverallSpeed, "txtOverallSpeed", {3480, 3000, 855, 375}, 24),
              "Overall Speed"),
        Named(BarEntry(HScroll4, "HScroll4", {3480, 3360, 855, 255}, 23, kOverallSpeedRange),
              "Overall Speed"),
        Named(ButtonEntry(DefaultButton, "DefaultButton", "Default", {4560, 3360, 975, 375}, 22),
              "Default"),
        Named(BarEntry(HScroll3, "HScroll3", {2400, 3360, 735, 255}, 20, kJumpSpeedRange),
              "Jump Speed"),
        Named(NumberBoxEntry(txtJumpSpeed, "txtJumpSpeed", {2400, 3000, 735, 375}, 19),
              "Jump Speed"),
        Named(BarEntry(HScroll2, "HScroll2", {3480, 1920, 855, 255}, 17, kObjectSizeRange), "Size"),
        Named(BarEntry(HScroll1, "HScroll1", {2400, 1920, 735, 255}, 16, kNumberOfObjectsRange),
              "Objects"),
        Named(PictureEntry(Picture1, "Picture1", {7080, 1560, 480, 480}, 14,
                           PictureRole::ApplicationIcon),
              "Glimtuck icon"),
        Named(NoticeBoxEntry(Text1, "Text1", kNoticeText, {120, 0, 7575, 855}, 13), "Notice"),
        Named(ButtonEntry(cmdCancel, "cmdCancel", "Cancel", {6720, 3360, 975, 375}, 8, false, true),
              "Cancel"),
        Named(ButtonEntry(cmdOK, "cmdOK", "OK", {5640, 3360, 975, 375}, 7, true, false), "OK"),
        Named(NumberBoxEntry(txtObjectSize, "txtObjectSize", {3480, 1560, 855, 375}, 5), "Size"),
        Named(NumberBoxEntry(txtNumberOfObjects, "txtNumberOfObjects", {2400, 1560, 735, 375}, 3),
              "Objects"),
        Named(DropDownListEntry(cmbObjectTint, "cmbObjectTint", {240, 3360, 1770, 315}, 1,
                                kMsSansSerif),
              "Object Tint"),
        LabelEntry(Label13, "Label13", "Current Background Color", {120, 960, 2055, 255}, 32),
        LabelEntry(Label12, "Label12", "Click below for New Color", {120, 1560, 2055, 255}, 31),
        LabelEntry(Label11, "Label11", "Overall Speed", {3480, 2520, 855, 495}, 26,
                   TextAlignment::Centre, kMsSansSerif),
        LabelEntry(Label10, "Label10", "(1 to 1000)", {3480, 3600, 855, 255}, 25),
        LabelEntry(Label8, "Label8", "(1 to 40)", {2400, 3600, 735, 255}, 21),
        LabelEntry(Label7, "Label7", "Jump Speed", {2400, 2520, 735, 495}, 18,
                   TextAlignment::Centre, kMsSansSerif),
        LabelEntry(Label6, "Label6", "(1 to 200)", {2400, 2160, 735, 255}, 15),
        InfoLabelEntry(Label5, "Label5", kWebAddressText, {4560, 2160, 2535, 255}, 12),
        InfoLabelEntry(Label4, "Label4", kInvitationText, {4560, 1440, 2535, 615}, 11),
        InfoLabelEntry(Label3, "Label3", kCopyrightText, {4560, 1140, 3135, 255}, 10),
        InfoLabelEntry(Label2, "Label2", kCreditText, {4560, 960, 3135, 255}, 9),
        LabelEntry(lblSpeedRange, "lblSpeedRange", "(1 to 40)", {3480, 2160, 855, 255}, 6),
        LabelEntry(Label1, "Label1", "Size", {3480, 1320, 855, 255}, 4, TextAlignment::Centre,
                   kMsSansSerif),
        LabelEntry(lblNumberOfObjects, "lblNumberOfObjects", "Objects", {2400, 1320, 735, 255}, 2,
                   TextAlignment::Centre, kMsSansSerif),
        LabelEntry(lblObjectTint, "lblObjectTint", "Object Tint", {240, 3120, 1575, 255}, 0,
                   TextAlignment::Centre, kMsSansSerif),
    };
}();

constexpr const ControlEntry& Entry(ControlId id) {
    return kSettingsControls[Index(id)];
}

namespace settings_controls {

constexpr bool EntriesFollowTheEnum() {
    for (std::size_t i = 0; i < kSettingsControls.size(); ++i) {
        if (Index(kSettingsControls[i].id) != i) return false;
    }
    return true;
}

constexpr bool NamesAndTabIndexesAreUnique() {
    for (std::size_t i = 0; i < kSettingsControls.size(); ++i) {
        for (std::size_t j = i + 1; j < kSettingsControls.size(); ++j) {
            if (kSettingsControls[i].name == kSettingsControls[j].name) return false;
            if (kSettingsControls[i].tabIndex == kSettingsControls[j].tabIndex) return false;
        }
    }
    return true;
}

constexpr std::size_t CountTabStops() {
    std::size_t count = 0;
    for (const ControlEntry& c : kSettingsControls)
        count += c.tabStop ? 1 : 0;
    return count;
}

constexpr std::size_t CountFlag(bool ControlEntry::*flag) {
    std::size_t count = 0;
    for (const ControlEntry& c : kSettingsControls)
        count += c.*flag ? 1 : 0;
    return count;
}

template <std::size_t N>
constexpr std::array<ControlId, N> TabOrder() {
    std::array<ControlId, N> order{};
    std::size_t n = 0;
    for (int tab = 0; n < N; ++tab) {
        for (const ControlEntry& c : kSettingsControls) {
            if (c.tabStop && c.tabIndex == tab) order[n++] = c.id;
        }
    }
    return order;
}

constexpr bool EveryControlIsNamed() {
    for (const ControlEntry& c : kSettingsControls) {
        if (c.accessibleName.empty()) return false;
    }
    return true;
}

constexpr ControlId FlaggedButton(bool ControlEntry::*flag) {
    for (const ControlEntry& c : kSettingsControls) {
        if (c.*flag) return c.id;
    }
    return ControlId::cmdOK;
}

}  // namespace settings_controls

static_assert(settings_controls::EntriesFollowTheEnum(), "entry i must describe ControlId i");
static_assert(settings_controls::NamesAndTabIndexesAreUnique());
static_assert(settings_controls::CountFlag(&ControlEntry::isDefault) == 1);
static_assert(settings_controls::CountFlag(&ControlEntry::isCancel) == 1);
static_assert(settings_controls::EveryControlIsNamed(), "a screen reader needs every name");

// The controls that take focus, in tab order.
inline constexpr auto kSettingsTabOrder =
    settings_controls::TabOrder<settings_controls::CountTabStops()>();
// The buttons that Enter and Esc press.
inline constexpr ControlId kDefaultButton =
    settings_controls::FlaggedButton(&ControlEntry::isDefault);
inline constexpr ControlId kCancelButton =
    settings_controls::FlaggedButton(&ControlEntry::isCancel);
