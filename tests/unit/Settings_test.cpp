// Loading and saving the nine settings: order, defaults, partial stores, rounding, bad text.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/DecimalText.h"
#include "app/SaverSettings.h"
#include "startup/SettingsTransfer.h"

namespace {

// An in-memory store that records the order of reads and writes.
class FakeStore : public TextStore {
public:
    // std::less<> lets find() in Read look up a string_view directly, without building a
    // std::string first.
    std::map<std::string, std::string, std::less<>> values;
    std::vector<std::string> reads, writes;
    bool commitResult = true;
    int commits = 0;

    std::optional<std::string> Read(std::string_view key) override {
        // The key is logged before the lookup, so a read of an absent key counts in the order too.
        reads.emplace_back(key);
        const auto it = values.find(key);
        // An absent key gives nullopt, while a key stored with empty text gives an empty string.
        // The loader treats the two differently: the first is silent, the second draws a warning.
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void Write(std::string_view key, std::string_view text) override {
        writes.emplace_back(key);
        values[std::string(key)] = std::string(text);
    }
    Status Commit() override {
        // Counted before the result is chosen, so a failing commit still shows up in commits.
        ++commits;
        return commitResult ? Succeeded() : Status::Failure("not committed");
    }
    std::string Location() const override { return "/home/u/.config/Glimtuck/Glimtuck.ini"; }
};

// The one expected sequence for both reads and writes. Vectors compare element by element, so a
// skipped, repeated or swapped key fails the test.
const std::vector<std::string> kStoreOrder = {"DesktopBackground", "ObjectTint", "JumpSpeed",
                                              "OverallSpeed",      "ObjectSize", "NumberOfObjects",
                                              "RGBColorR",         "RGBColorG",  "RGBColorB"};

// Loads into a fresh record. With warnings left null the lines are dropped, so a test that passes
// no vector does not notice them.
SettingsRecord Load(FakeStore& store, std::vector<std::string>* warnings = nullptr) {
    SettingsRecord record;
    LoadSettings(store, record, [&](const std::string& line) {
        if (warnings) warnings->push_back(line);
    });
    return record;
}

}  // namespace

TEST(LoadSettings, EmptyStoreGivesDefaultsReadInStoreOrder) {
    FakeStore store;
    std::vector<std::string> warnings;
    const SettingsRecord r = Load(store, &warnings);
    EXPECT_EQ(store.reads, kStoreOrder);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(r, DefaultSettings());
    // The literals pin the default numbers themselves. The comparison with DefaultSettings() alone
    // would still pass if a default changed there and in the loader together.
    EXPECT_EQ(r.DesktopBackground, 0);
    EXPECT_EQ(r.ObjectTint, 0);
    EXPECT_EQ(r.JumpSpeed, 20);
    EXPECT_EQ(r.OverallSpeed, 950);
    EXPECT_EQ(r.ObjectSize, 30);
    EXPECT_EQ(r.NumberOfObjects, 100);
    EXPECT_EQ(r.RGBColorR, 128);
    EXPECT_EQ(r.RGBColorG, 0);
    EXPECT_EQ(r.RGBColorB, 0);
}

TEST(LoadSettings, PartialStoreKeepsPresentValuesAndOutOfRangeOnes) {
    FakeStore store;
    // Loading does not clamp: -5 and 32767 fit 16 bits and are kept as they stand. The colour
    // component is only brought down to 255 later, by PackColour.
    store.values = {{"NumberOfObjects", "500"}, {"JumpSpeed", "-5"}, {"RGBColorB", "32767"}};
    const SettingsRecord r = Load(store);
    EXPECT_EQ(r.NumberOfObjects, 500);
    EXPECT_EQ(r.JumpSpeed, -5);
    EXPECT_EQ(r.RGBColorB, 32767);
    EXPECT_EQ(r.OverallSpeed, 950);
    EXPECT_EQ(r.RGBColorR, 128);
}

TEST(LoadSettings, BadTextTakesTheDefaultWithOneWarningNamingKeyTextAndFile) {
    struct Case {
        const char* text;
    };
    // 32768 and -32769 lie one step outside the 16-bit range. 32767.5 starts inside it, but the
    // tie rounds to the even 32768 and so falls out. A comma is not taken as a decimal point, and
    // a number with trailing letters is refused whole, not cut to its digits.
    for (const char* text : {"", " ", "abc", "12abc", "1e3", "0x10", "--1", ".", "1.2.3", "32768",
                             "-32769", "32767.5", "99999999999999999999", "1,5"}) {
        SCOPED_TRACE(text);
        FakeStore store;
        store.values = {{"OverallSpeed", text}};
        std::vector<std::string> warnings;
        const SettingsRecord r = Load(store, &warnings);
        EXPECT_EQ(r.OverallSpeed, 950);
        // ASSERT, not EXPECT: the lines below index warnings[0], which does not exist if no
        // warning came.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("OverallSpeed"), std::string::npos);
        EXPECT_NE(warnings[0].find(std::string("\"") + text + "\""), std::string::npos);
        EXPECT_NE(warnings[0].find(store.Location()), std::string::npos);
    }
}

// A stored text reaches the terminal only quoted, masked and cut: no forged line, no escape.
TEST(LoadSettings, AWarningShowsTheStoredTextQuotedMaskedAndCut) {
    // Each control byte becomes one question mark, so tab, return and 0x7F give three. The long
    // text is cut to 40 characters, with the dots placed inside the closing quote.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1\nglimtuck: forged line", "\"1?glimtuck: forged line\""},
        {"\x1b[2J\x1b]0;title\x07x", "\"?[2J?]0;title?x\""},
        {"\t\r\x7f", "\"???\""},
        {std::string(1000000, '7') + "x", "\"" + std::string(40, '7') + "...\""},
    };
    for (const auto& [stored, shown] : cases) {
        SCOPED_TRACE(shown);
        FakeStore store;
        store.values = {{"JumpSpeed", stored}};
        std::vector<std::string> warnings;
        EXPECT_EQ(Load(store, &warnings).JumpSpeed, 20);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(" has the value " + shown + " in "), std::string::npos)
            << warnings[0];
        // The length stays bounded even for the stored text of 1,000,001 characters.
        EXPECT_LT(warnings[0].size(), 200u);
        // The cast matters where char is signed: a byte of 0x80 or above would be negative there
        // and wrongly count as below 0x20.
        for (char c : warnings[0])
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << warnings[0];
    }
}

TEST(ParseDecimal, RoundsHalfToEvenAndAcceptsTheStoredForms) {
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; 2.50001 is past the tie and
    // gives 3. The range is checked after rounding: -32768.5 becomes -32768 and is accepted.
    const std::vector<std::pair<const char*, int>> cases = {
        {"0", 0},           {"20", 20},         {"-3", -3},         {"+7", 7},
        {"007", 7},         {" 42 ", 42},       {"2.5", 2},         {"3.5", 4},
        {"-2.5", -2},       {"-3.5", -4},       {"0.5", 0},         {"1.5", 2},
        {"2.50001", 3},     {"2.4999", 2},      {"2.", 2},          {".6", 1},
        {"32767", 32767},   {"-32768", -32768}, {"32767.4", 32767}, {"-32768.5", -32768},
        {"32766.5", 32766}, {"-0", 0}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const auto value = ParseDecimal(text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, expected);
    }
}

TEST(DecimalText, HasNoBlankPlusOrLeadingZeros) {
    EXPECT_EQ(DecimalText(0), "0");
    EXPECT_EQ(DecimalText(950), "950");
    EXPECT_EQ(DecimalText(-3), "-3");
    EXPECT_EQ(DecimalText(-32768), "-32768");
    // The counter is an int because an int16_t could never exceed 32767 and the loop would not
    // end. The step of 97 samples the range from -32768 up to 32707.
    for (int v = -32768; v <= 32767; v += 97) {
        EXPECT_EQ(ParseDecimal(DecimalText(int16_t(v))), int16_t(v));
    }
}

TEST(SaveSettings, WritesAllNineInStoreOrderThenCommitsAndReportsFailure) {
    FakeStore store;
    // The texts are matched to keys by position, in store order: the fourth, 950, belongs to
    // OverallSpeed.
    const SettingsTexts texts = {"0", "0", "20", "950", "30", "100", "128", "0", "0"};
    EXPECT_TRUE(SaveSettings(store, texts));
    EXPECT_EQ(store.writes, kStoreOrder);
    EXPECT_EQ(store.commits, 1);
    // Reading back shows that the texts landed under the right keys; 950 stored as JumpSpeed, for
    // example, would break the equality.
    EXPECT_EQ(Load(store), DefaultSettings());

    // The writes still succeed here, so the failure can only come from the result of Commit.
    store.commitResult = false;
    EXPECT_FALSE(SaveSettings(store, texts));
}
