// The settings dialog's layout in twips, its tab order, ranges and tint names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Gives the settings dialog its geometry, focus order and value limits as compile-time constants,
// with no state of its own. Rectangles are measured in twips from the client area's top left
// corner, so a front end has to scale them to pixels before placing a control. The ranges bound
// what the bars can show, and ClampToRange brings a number from outside into them. The tint range
// is derived from the table of names, which ties the last valid index to the last name.
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// At 96 dots per inch a pixel is 15 twips, which makes the client area 525 x 262 pixels. The
// rightmost controls end at 7695 (cmdCancel: 6720 + 975), leaving 180 twips of margin.
inline constexpr int kSettingsClientWidthTwips = 7875;
inline constexpr int kSettingsClientHeightTwips = 3930;

// Control places within the client area.
namespace SettingsLayout {
inline constexpr TwipsRect GradientPicture{240, 1920, 1785, 990};
inline constexpr TwipsRect CurrentColorPicture{240, 1200, 1785, 255};
inline constexpr TwipsRect NewColorPicture{240, 1800, 1785, 195};
inline constexpr TwipsRect DesktopBackgroundCheck{2280, 960, 2175, 255};
// Each of the four number boxes shares its left edge and width with its bar and overlaps it by 15
// twips: this box ends at 3000 + 375 = 3375 while HScroll4 starts at 3360. Move the two together.
inline constexpr TwipsRect txtOverallSpeed{3480, 3000, 855, 375};
inline constexpr TwipsRect HScroll4{3480, 3360, 855, 255};
inline constexpr TwipsRect DefaultButton{4560, 3360, 975, 375};
inline constexpr TwipsRect HScroll3{2400, 3360, 735, 255};
inline constexpr TwipsRect txtJumpSpeed{2400, 3000, 735, 375};
inline constexpr TwipsRect HScroll2{3480, 1920, 855, 255};
inline constexpr TwipsRect HScroll1{2400, 1920, 735, 255};
inline constexpr TwipsRect Picture1{7080, 1560, 480, 480};
inline constexpr TwipsRect Text1{120, 0, 7575, 855};
inline constexpr TwipsRect cmdCancel{6720, 3360, 975, 375};
inline constexpr TwipsRect cmdOK{5640, 3360, 975, 375};
inline constexpr TwipsRect txtObjectSize{3480, 1560, 855, 375};
inline constexpr TwipsRect txtNumberOfObjects{2400, 1560, 735, 375};
inline constexpr TwipsRect cmbObjectTint{240, 3360, 1770, 315};
inline constexpr TwipsRect Label13{120, 960, 2055, 255};
inline constexpr TwipsRect Label12{120, 1560, 2055, 255};
inline constexpr TwipsRect Label11{3480, 2520, 855, 495};
inline constexpr TwipsRect Label10{3480, 3600, 855, 255};
inline constexpr TwipsRect Label8{2400, 3600, 735, 255};
inline constexpr TwipsRect Label7{2400, 2520, 735, 495};
inline constexpr TwipsRect Label6{2400, 2160, 735, 255};
inline constexpr TwipsRect Label5{4560, 2160, 2535, 255};
inline constexpr TwipsRect Label4{4560, 1440, 2535, 615};
inline constexpr TwipsRect Label3{4560, 1140, 3135, 255};
inline constexpr TwipsRect Label2{4560, 960, 3135, 255};
inline constexpr TwipsRect lblSpeedRange{3480, 2160, 855, 255};
inline constexpr TwipsRect Label1{3480, 1320, 855, 255};
inline constexpr TwipsRect lblNumberOfObjects{2400, 1320, 735, 255};
inline constexpr TwipsRect lblObjectTint{240, 3120, 1575, 255};
}  // namespace SettingsLayout

// The controls that take focus, in tab order. Picture boxes take none: a focus there would be
// invisible and do nothing.
inline constexpr std::array<std::string_view, 14> kSettingsTabOrder{
    "cmbObjectTint",   "txtNumberOfObjects",
    "txtObjectSize",   "cmdOK",
    "cmdCancel",       "Text1",
    "HScroll1",        "HScroll2",
    "txtJumpSpeed",    "HScroll3",
    "DefaultButton",   "HScroll4",
    "txtOverallSpeed", "DesktopBackgroundCheck",
};

// Both ends are included, and minimum must not exceed maximum for ClampToRange to give a value
// inside the range.
struct ScrollRange {
    int16_t minimum;
    int16_t maximum;
};

inline constexpr ScrollRange kNumberOfObjectsRange{1, 200};
inline constexpr ScrollRange kObjectSizeRange{1, 40};
inline constexpr ScrollRange kJumpSpeedRange{1, 40};
// The span is 999 values, but HScroll4 is only 855 twips wide, 57 pixels at 15 twips each. A
// ThumbDrag over such a bar therefore moves by one value per pixel instead of following the
// pointer.
inline constexpr ScrollRange kOverallSpeedRange{1, 1000};
inline constexpr int kScrollSmallStep = 1;
inline constexpr int kScrollLargeStep = 10;

// A stored value outside a bar's range shows at the bar's nearer end.
constexpr int16_t ClampToRange(int16_t value, ScrollRange range) {
    // With kOverallSpeedRange, 0 becomes 1, 1500 becomes 1000 and 250 is returned as it is.
    return value < range.minimum ? range.minimum : (value > range.maximum ? range.maximum : value);
}

// Tint names in tint-index order.
inline constexpr std::array<std::string_view, 17> kTintNames{
    "Multi-Colored", "Dark Colors", "Light Colors", "Blue",   "Green",      "Cyan",
    "Red",           "Violet",      "Gold",         "Gray",   "Light Blue", "Light Green",
    "Light Cyan",    "Light Red",   "Light Violet", "Yellow", "White",
};
// Seventeen names give 0 to 16. A name added to the table widens this range by itself, but one
// inserted in the middle shifts the meaning of every later index.
inline constexpr ScrollRange kObjectTintRange{0, int16_t(kTintNames.size() - 1)};
