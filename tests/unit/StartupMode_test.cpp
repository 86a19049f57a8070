// The switch, the mode it selects, and the tick interval at its extremes.
#include <gtest/gtest.h>

#include "app/PackedColour.h"
#include "app/StartupMode.h"

TEST(StartupMode, SwitchTable) {
    // The first two characters decide, in either case, so "/saver" runs and "/p1" previews.
    // Anything else falls to Configure, including "/a", a dash in place of the slash, and a
    // leading blank that pushes the slash to second place. The last entry has bytes above 0x7F,
    // which must pass through the lower-casing unharmed.
    const std::vector<std::pair<std::string, Mode>> cases = {{"/s", Mode::Run},
                                                             {"/S", Mode::Run},
                                                             {"/s 1234", Mode::Run},
                                                             {"/saver", Mode::Run},
                                                             {"/p", Mode::Preview},
                                                             {"/P 1234", Mode::Preview},
                                                             {"/p1", Mode::Preview},
                                                             {"/c", Mode::Configure},
                                                             {"/c:1234", Mode::Configure},
                                                             {"/C 5", Mode::Configure},
                                                             {"/a", Mode::Configure},
                                                             {"-s", Mode::Configure},
                                                             {"/", Mode::Configure},
                                                             {"", Mode::Configure},
                                                             {" /s", Mode::Configure},
                                                             {"s/", Mode::Configure},
                                                             {"\xc3\xa9", Mode::Configure}};
    for (const auto& [text, mode] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ModeFromSwitch(TakeSwitch(text)), mode);
    }
}

TEST(StartupMode, TheOwnerWindowOfConfigureMode) {
    const std::vector<std::pair<std::string, std::optional<uint32_t>>> cases = {
        {"/c:1234", 1234u},
        {"/C:65746", 65746u},
        {"/c:4294967295", 4294967295u},
        {"/c:4294967296", std::nullopt},
        {"/c:99999999999999999999999", std::nullopt},
        {"/c:0", std::nullopt},
        {"/c:", std::nullopt},
        {"/c", std::nullopt},
        {"/c 1234", std::nullopt},
        {"/c:12a4", std::nullopt},
        {"/c:-5", std::nullopt},
        {"/c:0x1234", std::nullopt},
        {"/c:1234 ", 1234u},
        {"/p:1234", std::nullopt},
        {"/s", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, owner] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ConfigureOwner(text), owner);
    }
}

TEST(StartupMode, ArgumentTextJoinsWithSingleBlanks) {
    EXPECT_EQ(ArgumentText({}), "");
    EXPECT_EQ(ArgumentText({"/p", "1234"}), "/p 1234");
    // The whole chain from argument list to mode: the joined "/P 1234" is cut and lowered to "/p".
    EXPECT_EQ(ModeFromSwitch(TakeSwitch(ArgumentText({"/P", "1234"}))), Mode::Preview);
    EXPECT_EQ(TakeSwitch("/S"), "/s");
    // Text shorter than two characters is returned at its own length.
    EXPECT_EQ(TakeSwitch("X"), "x");
}

TEST(StartupMode, TickIntervalAtItsExtremes) {
    // The interval is 1001 minus the speed: 1001 - 950 = 51. It reaches 0 at 1001 and goes
    // negative above that, since the result is not clamped.
    EXPECT_EQ(TickInterval(950), 51);
    EXPECT_EQ(TickInterval(1), 1000);
    EXPECT_EQ(TickInterval(1000), 1);
    EXPECT_EQ(TickInterval(1001), 0);
    EXPECT_LT(TickInterval(32767), 0);
    // No 16-bit wrap: -32768 gives a long interval, not a negative one.
    EXPECT_EQ(TickInterval(-32768), 33769);
    // 1001 + 31767 = 32768, the first interval too large for 16 bits.
    EXPECT_EQ(TickInterval(-31767), 32768);
}

TEST(PackedColour, ClampsComponents) {
    EXPECT_EQ(PackColour(128, 0, 0), 128);
    EXPECT_EQ(PackColour(300, 0, 0), 255);
    // Red takes the lowest byte, then green, then blue: 1 + 512 + 196608 = 197121. The shifts bind
    // tighter than the bars, so no brackets are needed.
    EXPECT_EQ(PackColour(1, 2, 3), 1 | 2 << 8 | 3 << 16);
    // Clamping comes before packing. Unclamped, 256 in green would spill into the blue byte, and
    // -5 would set the high bits.
    EXPECT_EQ(PackColour(-5, 256, 32767), 0 | 255 << 8 | 255 << 16);
}
