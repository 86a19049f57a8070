// Which Wayland output counts as the primary.
#include <gtest/gtest.h>

#include "linux/WaylandOutputs.h"

TEST(WaylandOutputs, TheCompositorsFirstCoveredOutputElseNone) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* name;
        Names covered;
        Names order;
        std::optional<std::size_t> primary;
    };
    const Case cases[] = {
        {"no order kept", {"DP-1", "HDMI-A-1"}, {}, std::nullopt},
        {"the order's first", {"DP-1", "HDMI-A-1"}, {"HDMI-A-1", "DP-1"}, 1},
        {"the order as announced", {"DP-1", "HDMI-A-1"}, {"DP-1", "HDMI-A-1"}, 0},
        {"a listed output not covered", {"DP-1", "HDMI-A-1"}, {"DP-2", "HDMI-A-1"}, 1},
        {"nothing listed is covered", {"DP-1", "HDMI-A-1"}, {"DP-2"}, std::nullopt},
        {"an output without a name", {"", "HDMI-A-1"}, {"", "HDMI-A-1"}, 1},
        {"one output", {"eDP-1"}, {"eDP-1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WaylandPrimaryOutput(c.covered, c.order), c.primary);
    }
}
