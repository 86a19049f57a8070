// XSCREENSAVER_WINDOW as hosts write it, and the values that must not start a saver.
#include <gtest/gtest.h>

#include "linux/HostWindowId.h"

// ParseHostWindow gives a result in two layers: the outer one says whether the text was
// acceptable, the inner optional whether a window was named at all. A variable that is not set
// succeeds without an id, while an empty or blank one fails with a reason. The tests check value
// and reason together, so an accepted text leaves no reason behind and a refused one quotes what
// it was given.
TEST(HostWindowId, NotSetMeansFullScreenButSetAndEmptyIsRefused) {
    const HostWindowRequest unset = ParseHostWindow(std::nullopt);
    ASSERT_TRUE(unset.HasValue());
    EXPECT_FALSE(unset.Value().has_value());
    EXPECT_TRUE(unset.Reason().empty());
    for (const char* text : {"", "  \t"}) {
        const HostWindowRequest request = ParseHostWindow(text);
        EXPECT_FALSE(request.HasValue());
        EXPECT_NE(request.Reason().find("is empty"), std::string::npos) << request.Reason();
    }
}

TEST(HostWindowId, HexadecimalAndDecimalIds) {
    // Blanks around the number are dropped, and leading zeros do not make it octal: 0010 is 10.
    // 0x1FFFFFFF is the largest id, as X keeps the top three bits clear.
    const std::vector<std::pair<std::string, uint32_t>> cases = {
        {"0x1a00003", 0x1a00003},    {"0X1A00003", 0x1a00003},
        {"0x00400007", 0x400007},    {"27262979", 27262979},
        {" 0x2c00001\n", 0x2c00001}, {"1", 1},
        {"0x1FFFFFFF", 0x1FFFFFFF},  {"0010", 10}};
    for (const auto& [text, id] : cases) {
        SCOPED_TRACE(text);
        const HostWindowRequest request = ParseHostWindow(text);
        ASSERT_TRUE(request.HasValue()) << request.Reason();
        EXPECT_EQ(request.Value(), std::optional<uint32_t>(id));
        EXPECT_TRUE(request.Reason().empty());
    }
}

TEST(HostWindowId, ValuesThatNameNoXWindowAreRefusedWithAReason) {
    // 0x20000000 is one past the range; 4294967296 is 2^32, which would wrap to 0 in 32 bits.
    for (const char* text : {"wayland-1", "0x", "0x1g", "-5", "+5", "12 34", "1.5", "0", "0x0",
                             "0x20000000", "4294967296", "99999999999999999999999", "x11"}) {
        SCOPED_TRACE(text);
        const HostWindowRequest request = ParseHostWindow(text);
        EXPECT_FALSE(request.HasValue());
        EXPECT_NE(request.Reason().find("XSCREENSAVER_WINDOW="), std::string::npos);
        EXPECT_NE(request.Reason().find(text), std::string::npos) << request.Reason();
    }
}

TEST(HostWindowId, TheMessageStaysOneShortPrintableLine) {
    // The reason quotes the value, so a line break or an escape must be masked and the 500 letters
    // cut.
    const std::string hostile = std::string("evil\n\x1b[2J") + std::string(500, 'A');
    const HostWindowRequest request = ParseHostWindow(hostile);
    ASSERT_FALSE(request.HasValue());
    EXPECT_EQ(request.Reason().find('\n'), std::string::npos);
    EXPECT_EQ(request.Reason().find('\x1b'), std::string::npos);
    EXPECT_LT(request.Reason().size(), 120u);
}
