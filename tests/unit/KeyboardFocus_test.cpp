// When the keyboard's comings and goings tell of a screen locker: scripted reports, each case
// checked at the last moment it keeps the saver and at the first it gives way.
#include "saver/KeyboardFocus.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using Verdict = KeyboardFocus::Verdict;
constexpr KeyboardFocus::SurfaceId kFirst = 1;
constexpr KeyboardFocus::SurfaceId kSecond = 2;
constexpr KeyboardFocus::SurfaceId kGone = 0;
constexpr double kRefocus = KeyboardFocus::kRefocusWaitMs;
constexpr double kFirstFocus = KeyboardFocus::kFirstFocusWaitMs;

struct Case {
    const char* name;
    std::function<void(KeyboardFocus&)> reports;
    // The first moment the saver gives way, and how; none: it keeps, however long.
    std::optional<double> givesWayAt;
    Verdict verdict = Verdict::Keep;
};

}  // namespace

TEST(KeyboardFocus, ALostOrNeverGivenKeyboardEndsTheSaverOnlyWhileTheSeatHasOne) {
    const std::vector<Case> cases = {
        {"given as it maps",
         [](KeyboardFocus& k) {
             k.Attached(true, 0);
             k.Mapped(100);
             k.Entered(kFirst);
         },
         {}},
        {"given before the first picture is mapped",
         [](KeyboardFocus& k) {
             k.Attached(true, 0);
             k.Entered(kFirst);
             k.Mapped(100);
         },
         {}},
        {"never given: a lock held the input as it started",
         [](KeyboardFocus& k) {
             k.Attached(true, 0);
             k.Mapped(100);
         },
         100 + kFirstFocus, Verdict::NeverGiven},
        {"not yet mapped: no verdict", [](KeyboardFocus& k) { k.Attached(true, 0); }, {}},
        {"a keyboard that comes later counts from then",
         [](KeyboardFocus& k) {
             k.Attached(false, 0);
             k.Mapped(100);
             k.Attached(true, 5000);
         },
         5000 + kFirstFocus, Verdict::NeverGiven},
        {"no keyboard on the seat: nothing to tell by",
         [](KeyboardFocus& k) {
             k.Attached(false, 0);
             k.Mapped(100);
             k.Left(kFirst, 200);
         },
         {}},
        {"taken by a session lock: left, no enter",
         [](KeyboardFocus& k) {
             k.Attached(true, 0);
             k.Mapped(100);
             k.Entered(kFirst);
             k.Left(kFirst, 4000);
         },
         4000 + kRefocus, Verdict::Lost},
        {"taken by an input inhibitor on sway 1.7: back to the surface it left",
         [](KeyboardFocus& k) {
             k.Attached(true, 0);
             k.Mapped(100);
             k.Entered(kFirst);
             k.Left(kFirst, 4000);
             k.Entered(kFirst);
         },
         4000 + kRefocus, Verdict::Lost},
        {"moved to another of our surfaces: an output came",
         [](KeyboardFocus& k) {
             k.Attached(true, 0);
             k.Mapped(100);
             k.Entered(kFirst);
             k.Left(kFirst, 4000);
             k.Entered(kSecond);
             k.Left(kSecond, 4001);
             k.Entered(kFirst);
         },
         {}},
        {"left a surface already let go (its output went), then came to another",
         [](KeyboardFocus& k) {
             k.Attached(true, 0);
             k.Mapped(100);
             k.Entered(kSecond);
             k.Left(kGone, 4000);
             k.Entered(kFirst);
         },
         {}},
        {"the only output went: uncovered, nothing lost",
         [](KeyboardFocus& k) {
             k.Attached(true, 0);
             k.Mapped(100);
             k.Entered(kFirst);
             k.Left(kGone, 4000);
             k.Uncovered();
         },
         {}},
        {"covered again under a lock: the new surface needs the keyboard",
         [](KeyboardFocus& k) {
             k.Attached(true, 0);
             k.Mapped(100);
             k.Entered(kFirst);
             k.Left(kGone, 4000);
             k.Uncovered();
             k.Mapped(9000);
         },
         9000 + kFirstFocus, Verdict::NeverGiven},
        {"the keyboard unplugged while it had it",
         [](KeyboardFocus& k) {
             k.Attached(true, 0);
             k.Mapped(100);
             k.Entered(kFirst);
             k.Left(kFirst, 4000);
             k.Attached(false, 4000);
         },
         {}},
    };
    constexpr double kLongAfter = 60000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardFocus focus;
        c.reports(focus);
        if (!c.givesWayAt) {
            EXPECT_EQ(focus.Check(kLongAfter), Verdict::Keep);
            continue;
        }
        EXPECT_EQ(focus.Check(*c.givesWayAt - 1), Verdict::Keep);
        EXPECT_EQ(focus.Check(*c.givesWayAt), c.verdict);
    }
}
