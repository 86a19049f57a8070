// Which front end draws the saver: the environment and whether a compositor answers.
#include "wayland/app/SaverPlatform.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Feeds ChooseSaverPlatform a forced name, a display variable and whether a compositor answers,
// then checks the platform chosen or the refusal. An empty forced name leaves the choice to the
// other two inputs.
struct Case {
    const char* forced;
    const char* waylandDisplay;
    bool answers;
    std::optional<SaverPlatform> chosen;  // none: refused
};

}  // namespace

TEST(SaverPlatform, WaylandWhenItsCompositorAnswersX11OtherwiseAndTheVariableForces) {
    // A silent compositor falls back to X11 only when nothing is forced; with "wayland" forced it
    // is a refusal. Names match by case, so "X11" is refused where "x11" is taken.
    const Case cases[] = {
        {"", "", false, SaverPlatform::X11},
        {"", "wayland-1", true, SaverPlatform::Wayland},
        {"", "wayland-1", false, SaverPlatform::X11},  // a stale variable
        {"x11", "wayland-1", true, SaverPlatform::X11},
        {"x11", "", false, SaverPlatform::X11},
        {"wayland", "wayland-1", true, SaverPlatform::Wayland},
        {"wayland", "wayland-1", false, std::nullopt},
        {"wayland", "", false, std::nullopt},
        {"X11", "wayland-1", true, std::nullopt},
        {"gnome", "", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const Outcome<SaverPlatform> chosen =
            ChooseSaverPlatform(SaverPlatformAsk{c.forced, c.waylandDisplay, c.answers});
        const std::string label = std::string(c.forced) + "|" + c.waylandDisplay + "|" +
                                  (c.answers ? "answers" : "silent");
        // This must stop the test on a mismatch, since the dereference below needs both sides to
        // hold a value.
        ASSERT_EQ(chosen.HasValue(), c.chosen.has_value()) << label << ": " << chosen.Reason();
        if (c.chosen) {
            EXPECT_EQ(*chosen, *c.chosen) << label;
        } else {
            EXPECT_FALSE(chosen.Reason().empty()) << label;
        }
    }
}
