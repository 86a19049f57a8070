// The run options after the switch: every form each option takes, the dialog's ranges at both
// ends, and the one line that refuses each bad value.
#include "linux/RunOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StartupMode.h"
#include "settings/SettingsControls.h"

namespace {

// Every field apart from the others and from every value the cases give.
constexpr SettingsRecord kStored{7, 7, 7, 7, 7, 7, 7, 7, 7};

SettingsRecord With(std::initializer_list<std::pair<int16_t SettingsRecord::*, int>> changes) {
    SettingsRecord record = kStored;
    for (const auto& [field, value] : changes)
        record.*field = static_cast<int16_t>(value);
    return record;
}

}  // namespace

TEST(RunOptions, EachGoodFormSetsItsSettingForTheRun) {
    using R = SettingsRecord;
    struct Case {
        std::vector<std::string> arguments;
        std::size_t switchWords;
        SettingsRecord record;
    };
    const std::vector<Case> cases = {
        {{"/s"}, 1, kStored},
        {{"--root", "--objects", "50", "--tint", "Red"},
         1,
         With({{&R::NumberOfObjects, 50}, {&R::ObjectTint, 6}})},
        {{"-root", "-objects", "1", "-size", "40"},
         1,
         With({{&R::NumberOfObjects, 1}, {&R::ObjectSize, 40}})},
        {{"--window-id", "0x5", "--size", "1", "--jump-speed", "40"},
         2,
         With({{&R::ObjectSize, 1}, {&R::JumpSpeed, 40}})},
        {{"/s", "--objects", "200", "--jump-speed", "1", "--speed", "1000"},
         1,
         With({{&R::NumberOfObjects, 200}, {&R::JumpSpeed, 1}, {&R::OverallSpeed, 1000}})},
        {{"/s", "--speed", "1"}, 1, With({{&R::OverallSpeed, 1}})},
        {{"/s", "--tint", "Multi-Colored"}, 1, With({{&R::ObjectTint, 0}})},
        {{"/s", "--tint", "light blue"}, 1, With({{&R::ObjectTint, 10}})},
        {{"/s", "--tint", "LIGHT-BLUE"}, 1, With({{&R::ObjectTint, 10}})},
        {{"/s", "--tint", "White"}, 1, With({{&R::ObjectTint, 16}})},
        {{"/s", "--back-colour", "#800000"},
         1,
         With({{&R::RGBColorR, 128}, {&R::RGBColorG, 0}, {&R::RGBColorB, 0}})},
        {{"/s", "--back-colour", "00c8FF"},
         1,
         With({{&R::RGBColorR, 0}, {&R::RGBColorG, 200}, {&R::RGBColorB, 255}})},
        {{"/s", "--transparent"}, 1, With({{&R::DesktopBackground, 1}})},
        {{"/s", "--no-transparent"}, 1, With({{&R::DesktopBackground, 0}})},
        // A later value of a setting wins.
        {{"/s", "--transparent", "--objects", "9", "--no-transparent", "--objects", "8"},
         1,
         With({{&R::DesktopBackground, 0}, {&R::NumberOfObjects, 8}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ArgumentText(c.arguments));
        const Outcome<RunOptions> options = RunOptionsAfterSwitch(c.arguments, c.switchWords);
        ASSERT_TRUE(options) << options.Reason();
        SettingsRecord record = kStored;
        ApplySettingValues(options->values, record);
        EXPECT_EQ(record, c.record);
        EXPECT_EQ(options->notice, "");
    }
}

// Every entry of the tint list is taken by its one-word form, to its own index.
TEST(RunOptions, EveryTintOfTheListIsTakenByItsWord) {
    for (std::size_t index = 0; index < kTintNames.size(); ++index) {
        std::string word(kTintNames[index]);
        for (char& ch : word)
            if (ch == ' ') ch = '-';
        SCOPED_TRACE(word);
        const Outcome<RunOptions> options = RunOptionsAfterSwitch({"/s", "--tint", word}, 1);
        ASSERT_TRUE(options) << options.Reason();
        EXPECT_EQ(options->values, (SettingValues{{&SettingsRecord::ObjectTint, int16_t(index)}}));
        EXPECT_NE(RunOptionsUsage().find(word), std::string::npos);
    }
}

// Words that are no option are left alone, as before there were options, with one line.
TEST(RunOptions, WordsThatAreNoOptionAreNamedInOneLine) {
    const Outcome<RunOptions> options =
        RunOptionsAfterSwitch({"/s", "-display", ":99", "--size", "3", "--objets"}, 1);
    ASSERT_TRUE(options) << options.Reason();
    EXPECT_EQ(options->values, (SettingValues{{&SettingsRecord::ObjectSize, 3}}));
    EXPECT_EQ(options->notice,
              "ignoring \"-display :99 --objets\" after the run switch: no option of glimtuck "
              "(see --help)");
}

TEST(RunOptions, ABadValueIsRefusedWithItsLine) {
    const std::string tints =
        "(Multi-Colored, Dark-Colors, Light-Colors, Blue, Green, Cyan, Red, "
        "Violet, Gold, Gray, Light-Blue, Light-Green, Light-Cyan, Light-Red, "
        "Light-Violet, Yellow, White)";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--objects", "0"}, "--objects \"0\" is not a number from 1 to 200"},
        {{"--objects", "201"}, "--objects \"201\" is not a number from 1 to 200"},
        {{"-objects", "-5"}, "-objects \"-5\" is not a number from 1 to 200"},
        {{"--objects", "+5"}, "--objects \"+5\" is not a number from 1 to 200"},
        {{"--objects", "5.0"}, "--objects \"5.0\" is not a number from 1 to 200"},
        {{"--objects", " 5"}, "--objects \" 5\" is not a number from 1 to 200"},
        {{"--objects", ""}, "--objects \"\" is not a number from 1 to 200"},
        {{"--objects", "4294967297"}, "--objects \"4294967297\" is not a number from 1 to 200"},
        {{"--objects"}, "--objects needs a number from 1 to 200"},
        {{"--size", "41"}, "--size \"41\" is not a number from 1 to 40"},
        {{"--size", "0"}, "--size \"0\" is not a number from 1 to 40"},
        {{"--jump-speed", "0"}, "--jump-speed \"0\" is not a number from 1 to 40"},
        {{"--jump-speed", "41"}, "--jump-speed \"41\" is not a number from 1 to 40"},
        {{"--speed", "0"}, "--speed \"0\" is not a number from 1 to 1000"},
        {{"--speed", "1001"}, "--speed \"1001\" is not a number from 1 to 1000"},
        {{"--speed", "--tint"}, "--speed \"--tint\" is not a number from 1 to 1000"},
        {{"--tint", "Pink"}, "--tint \"Pink\" is not a tint " + tints},
        {{"--tint", "6"}, "--tint \"6\" is not a tint " + tints},
        {{"--tint", "Light"}, "--tint \"Light\" is not a tint " + tints},
        {{"--tint"}, "--tint needs a tint " + tints},
        {{"--back-colour", "red"}, "--back-colour \"red\" is not a colour #RRGGBB"},
        {{"--back-colour", "#80000"}, "--back-colour \"#80000\" is not a colour #RRGGBB"},
        {{"--back-colour", "#8000000"}, "--back-colour \"#8000000\" is not a colour #RRGGBB"},
        {{"--back-colour", "#GG0000"}, "--back-colour \"#GG0000\" is not a colour #RRGGBB"},
        {{"--back-colour", "#-10000"}, "--back-colour \"#-10000\" is not a colour #RRGGBB"},
        {{"--back-colour"}, "--back-colour needs a colour #RRGGBB"},
        // The first bad value is the reason, whatever follows.
        {{"--objects", "50", "--size", "99", "--speed", "0"},
         "--size \"99\" is not a number from 1 to 40"},
    };
    for (const auto& [words, reason] : cases) {
        std::vector<std::string> arguments{"--root"};
        arguments.insert(arguments.end(), words.begin(), words.end());
        SCOPED_TRACE(ArgumentText(arguments));
        const Outcome<RunOptions> options = RunOptionsAfterSwitch(arguments, 1);
        ASSERT_FALSE(options);
        EXPECT_EQ(options.Reason(), reason);
    }
}

// The ranges are the dialog's own: each bar's ends are taken, one step beyond is not.
TEST(RunOptions, TheRangesAreTheDialogsBars) {
    const std::vector<std::pair<std::string, ControlId>> bars = {
        {"--objects", ControlId::HScroll1},
        {"--size", ControlId::HScroll2},
        {"--jump-speed", ControlId::HScroll3},
        {"--speed", ControlId::HScroll4},
    };
    for (const auto& [option, bar] : bars) {
        SCOPED_TRACE(option);
        const ScrollRange range = Entry(bar).range;
        for (const int value : {range.minimum, range.maximum})
            EXPECT_TRUE(RunOptionsAfterSwitch({"/s", option, std::to_string(value)}, 1));
        for (const int value : {range.minimum - 1, range.maximum + 1})
            EXPECT_FALSE(RunOptionsAfterSwitch({"/s", option, std::to_string(value)}, 1));
        EXPECT_NE(RunOptionsUsage().find(option + " N "), std::string::npos);
    }
}
