// The settings file's text: what is read, what a rewrite drops, and the exact form written.
#include <gtest/gtest.h>

#include "app/SettingsFile.h"

// Checks the writer and the parser of the settings text against exact strings and against each
// other. FormatSettingsFile turns a set of values into text, and ParseSettingsFile turns text back
// into values plus the pieces it dropped. DroppedSummary makes one short printable line of such
// pieces. The tests share no state.
TEST(SettingsFile, WritesTheOneGroupInKeyOrderAsTheFileHasAlwaysLooked) {
    const SettingsValues values = {{"RGBColorR", "254"},       {"DesktopBackground", "1"},
                                   {"JumpSpeed", "20"},        {"OverallSpeed", "-950"},
                                   {"NumberOfObjects", "150"}, {"ObjectTint", "3"}};
    EXPECT_EQ(FormatSettingsFile(values),
              "[Settings]\nDesktopBackground=1\nJumpSpeed=20\nNumberOfObjects=150\n"
              "ObjectTint=3\nOverallSpeed=-950\nRGBColorR=254\n");
}

TEST(SettingsFile, AnyTextReadsBackAsItWasWritten) {
    // The parser trims spaces around a bare value, so " 2 " survives only if the writer protects
    // it. Line breaks, quotes and control bytes need the same care.
    for (const std::string text :
         {"", "1,5", " 2 ", "a\"b\\c", "x\ny\r\tz\x01", "; not a comment", "#", "=", "\xc3\xa9"}) {
        SCOPED_TRACE(text);
        const SettingsFileText read = ParseSettingsFile(FormatSettingsFile({{"JumpSpeed", text}}));
        EXPECT_TRUE(read.dropped.empty());
        ASSERT_EQ(read.values.count("JumpSpeed"), 1u);
        EXPECT_EQ(read.values.at("JumpSpeed"), text);
    }
}

TEST(SettingsFile, KeepsTheGroupsKeysAndNamesEverythingElseItDrops) {
    struct Case {
        const char* name;
        std::string text;
        SettingsValues values;
        std::vector<std::string> dropped;
        std::vector<std::string> withControls = {};
    };
    const std::vector<Case> cases = {
        {"plain",
         "[Settings]\nJumpSpeed=5\r\n\n  ObjectSize = 7 \n",
         {{"JumpSpeed", "5"}, {"ObjectSize", "7"}},
         {}},
        {"comments",
         "# mine\n[Settings]\n; old\nJumpSpeed=5\n",
         {{"JumpSpeed", "5"}},
         {"# mine", "; old"}},
        {"byte-order mark",
         "\xEF\xBB\xBF[Settings]\nJumpSpeed=5\n",
         {{"JumpSpeed", "5"}},
         {"\xEF\xBB\xBF"}},
        {"NUL",
         std::string("[Settings]\nJump\0Speed=5\nObjectSize=7\n", 37),
         {{"ObjectSize", "7"}},
         {std::string("Jump\0Speed=5", 12)},
         {std::string("Jump\0Speed=5", 12)}},
        {"control character",
         "[Settings]\nJumpSpeed=5\x1b[2J\n\tObjectSize=7\n",
         {{"ObjectSize", "7"}},
         {"JumpSpeed=5\x1b[2J"},
         {"JumpSpeed=5\x1b[2J"}},
        {"other group",
         "[General]\nx=1\n[Settings]\nJumpSpeed=5\n",
         {{"JumpSpeed", "5"}},
         {"[General]", "x=1"}},
        {"no key", "[Settings]\nJumpSpeed\n=5\n[Settings\n", {}, {"JumpSpeed", "=5", "[Settings"}},
        {"quoted",
         "[Settings]\nJumpSpeed=\"5\"\nObjectSize=1,5\n",
         {{"JumpSpeed", "5"}, {"ObjectSize", "1,5"}},
         {}},
        {"later wins", "[Settings]\nJumpSpeed=5\nJumpSpeed=6\n", {{"JumpSpeed", "6"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsFileText read = ParseSettingsFile(c.text);
        EXPECT_EQ(read.values, c.values);
        EXPECT_EQ(read.dropped, c.dropped);
        EXPECT_EQ(read.withControls, c.withControls);
    }
}

TEST(SettingsFile, TheDroppedLinesAreSummedUpSafelyOnOneLine) {
    EXPECT_EQ(DroppedSummary({}), "");
    EXPECT_EQ(DroppedSummary({"\xEF\xBB\xBF", "# mine"}), "a byte-order mark, \"# mine\"");
    // Three lines are quoted and the rest counted, so five entries end in "2 more lines"; the
    // escape byte becomes a question mark.
    EXPECT_EQ(DroppedSummary({"a", "b\x1b[2J", "c", "d", "e"}),
              "\"a\", \"b?[2J\", \"c\" and 2 more lines");
}
