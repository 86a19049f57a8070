// The host's "grabDesktopImages" preference read from resource text and its settings file.
#include <gtest/gtest.h>

#include "linux/GrabPreference.h"

// Feeds whole texts to GrabDesktopImagesIn and expects one of three answers: true, false, or no
// value when no line gives a usable setting. With True, False, True in one text the answer is
// false, so neither the first nor the last line decides.
TEST(GrabPreference, ResourceLinesAndSettingsFileLines) {
    struct Case {
        const char* name;
        std::string_view text;
        // Empty has to stay distinct from false: DesktopImagesAllowed lets an empty source pass
        // but refuses on a false one.
        std::optional<bool> value;
    };
    // A backslash at the end of a line joins the next line to it, so in the continued list the
    // preference's name is just part of the value of programs and yields nothing.
    const Case cases[] = {
        {"settings file, false", "timeout:\t0:10:00\ngrabDesktopImages:\tFalse\nlock: True\n",
         false},
        {"settings file, true", "grabDesktopImages:  True\n", true},
        {"loose binding", "*grabDesktopImages: false", false},
        {"program binding", "Xft.dpi: 96\nxscreensaver.grabDesktopImages:\tno\n", false},
        {"class name", "XScreenSaver*GrabDesktopImages: off", false},
        {"yes, on, 1", "*grabDesktopImages: yes\n*grabDesktopImages: on\n", true},
        {"zero", "*grabDesktopImages: 0", false},
        {"any false wins, whatever the order",
         "*grabDesktopImages: True\na.grabDesktopImages: False\n"
         "b.grabDesktopImages: True\n",
         false},
        {"commented out", "! grabDesktopImages: False\n# grabDesktopImages: False\n", std::nullopt},
        {"unreadable value", "grabDesktopImages: maybe\n", std::nullopt},
        {"other resource of similar name", "grabDesktopImagesX: False\nnoGrabDesktopImages: False",
         std::nullopt},
        {"absent", "programs: \\\n  glimtuck /s \\n\\\n", std::nullopt},
        {"inside a continued list", "programs: \\\n grabDesktopImages: False \\n\\\n",
         std::nullopt},
        {"CRLF lines", "grabDesktopImages: False\r\n", false},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GrabDesktopImagesIn(c.text), c.value);
    }
}

// An empty source counts as no objection. True and false are paired in both orders, so a true from
// one source cannot override a false from the other.
TEST(GrabPreference, EitherSourceForbidsNeitherMeansAllowed) {
    EXPECT_TRUE(DesktopImagesAllowed(std::nullopt, std::nullopt));
    EXPECT_TRUE(DesktopImagesAllowed(true, true));
    EXPECT_TRUE(DesktopImagesAllowed(std::nullopt, true));
    EXPECT_FALSE(DesktopImagesAllowed(false, std::nullopt));
    EXPECT_FALSE(DesktopImagesAllowed(std::nullopt, false));
    EXPECT_FALSE(DesktopImagesAllowed(true, false));
    EXPECT_FALSE(DesktopImagesAllowed(false, true));
}
