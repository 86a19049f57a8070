// XSCREENSAVER_WINDOW as hosts write it, and the values that must not start a saver.
#include <gtest/gtest.h>

#include "app/HostWindowId.h"

using Kind = HostWindowRequest::Kind;

TEST(HostWindowId, NotSetMeansFullScreenButSetAndEmptyIsRefused) {
    EXPECT_EQ(ParseHostWindow(std::nullopt).kind, Kind::None);
    for (const char* text : {"", "  \t"}) {
        const HostWindowRequest request = ParseHostWindow(text);
        EXPECT_EQ(request.kind, Kind::Invalid);
        EXPECT_NE(request.problem.find("is empty"), std::string::npos) << request.problem;
    }
}

TEST(HostWindowId, HexadecimalAndDecimalIds) {
    const std::vector<std::pair<std::string, uint32_t>> cases = {
        {"0x1a00003", 0x1a00003},    {"0X1A00003", 0x1a00003},
        {"0x00400007", 0x400007},    {"27262979", 27262979},
        {" 0x2c00001\n", 0x2c00001}, {"1", 1},
        {"0x1FFFFFFF", 0x1FFFFFFF},  {"0010", 10}};
    for (const auto& [text, id] : cases) {
        SCOPED_TRACE(text);
        const HostWindowRequest request = ParseHostWindow(text);
        EXPECT_EQ(request.kind, Kind::Window);
        EXPECT_EQ(request.id, id);
        EXPECT_TRUE(request.problem.empty());
    }
}

TEST(HostWindowId, ValuesThatNameNoXWindowAreRefusedWithAReason) {
    for (const char* text : {"wayland-1", "0x", "0x1g", "-5", "+5", "12 34", "1.5", "0", "0x0",
                             "0x20000000", "4294967296", "99999999999999999999999", "x11"}) {
        SCOPED_TRACE(text);
        const HostWindowRequest request = ParseHostWindow(text);
        EXPECT_EQ(request.kind, Kind::Invalid);
        EXPECT_EQ(request.id, 0u);
        EXPECT_NE(request.problem.find("XSCREENSAVER_WINDOW="), std::string::npos);
        EXPECT_NE(request.problem.find(text), std::string::npos) << request.problem;
    }
}

TEST(HostWindowId, TheMessageStaysOneShortPrintableLine) {
    const std::string hostile = std::string("evil\n\x1b[2J") + std::string(500, 'A');
    const HostWindowRequest request = ParseHostWindow(hostile);
    ASSERT_EQ(request.kind, Kind::Invalid);
    EXPECT_EQ(request.problem.find('\n'), std::string::npos);
    EXPECT_EQ(request.problem.find('\x1b'), std::string::npos);
    EXPECT_LT(request.problem.size(), 120u);
}
