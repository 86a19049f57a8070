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
constexpr KeyboardFocus::SurfaceId kThird = 3;
constexpr double kRefocus = KeyboardFocus::kRefocusWaitMs;
constexpr double kFirstFocus = KeyboardFocus::kFirstFocusWaitMs;

struct Case {
    const char* name;
    std::function<void(KeyboardFocus&)> reports;
    // The first moment the saver gives way, and how; none: it keeps, however long.
    std::optional<double> givesWayAt;
    Verdict verdict = Verdict::Keep;
};

// The seat's keyboard on two outputs' surfaces as they map at 100: it comes to the first, then
// moves to the second.
void Given(KeyboardFocus& k) {
    k.Attached(true, 0);
    k.Mapped(100);
    k.Entered(kFirst, true, 100);
    k.Left(101);
    k.Entered(kSecond, true, 101);
}

}  // namespace

TEST(KeyboardFocus, ALostOrNeverGivenKeyboardEndsTheSaverOnlyWhileTheSeatHasOne) {
    const std::vector<Case> cases = {
        {"given as they map", Given, {}},
        {"given before the first picture is mapped",
         [](KeyboardFocus& k) {
             k.Attached(true, 0);
             k.Entered(kFirst, true, 50);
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
             k.Left(200);
         },
         {}},
        {"taken by a session lock: left, no enter",
         [](KeyboardFocus& k) {
             Given(k);
             k.Left(4000);
         },
         4000 + kRefocus, Verdict::Lost},
        {"taken by an input inhibitor on sway 1.7: the pointer gone, the keyboard handed back",
         [](KeyboardFocus& k) {
             Given(k);
             k.Left(4000);
             k.Entered(kFirst, false, 4000);
             k.Left(4000);
             k.Entered(kSecond, false, 4000);
         },
         4000 + kRefocus, Verdict::Lost},
        {"moved by a click on the other output",
         [](KeyboardFocus& k) {
             Given(k);
             k.Left(4000);
             k.Entered(kFirst, true, 4000);
         },
         {}},
        {"moved to the surface of an output that came",
         [](KeyboardFocus& k) {
             Given(k);
             k.Mapped(4000);
             k.Left(4010);
             k.Entered(kThird, true, 4010 + kRefocus);
         },
         {}},
        {"moved as the surface of an output went",
         [](KeyboardFocus& k) {
             Given(k);
             k.Left(4000);
             k.Gone(kSecond, 4000 + kRefocus);
             k.Entered(kFirst, true, 4000 + kRefocus);
         },
         {}},
        {"left as the surface of an output went",
         [](KeyboardFocus& k) {
             Given(k);
             k.Gone(kSecond, 4000);
             k.Left(4000 + kRefocus);
         },
         {}},
        {"a new surface long after the leave explains nothing",
         [](KeyboardFocus& k) {
             Given(k);
             k.Left(4000);
             k.Entered(kThird, true, 4001 + kRefocus);
         },
         4000 + kRefocus, Verdict::Lost},
        {"a surface that goes long after the leave explains nothing",
         [](KeyboardFocus& k) {
             Given(k);
             k.Left(4000);
             k.Gone(kSecond, 4001 + kRefocus);
         },
         4000 + kRefocus, Verdict::Lost},
        {"a new surface under the name of one gone is new",
         [](KeyboardFocus& k) {
             Given(k);
             k.Gone(kSecond, 4000);
             k.Left(4000);
             k.Entered(kFirst, true, 4000);
             k.Mapped(9000);
             k.Left(9000);
             k.Entered(kSecond, true, 9000);
         },
         {}},
        {"the only output went: uncovered, nothing lost",
         [](KeyboardFocus& k) {
             Given(k);
             k.Left(4000);
             k.Uncovered();
         },
         {}},
        {"covered again under a lock: the new surface needs the keyboard",
         [](KeyboardFocus& k) {
             Given(k);
             k.Left(4000);
             k.Uncovered();
             k.Mapped(9000);
         },
         9000 + kFirstFocus, Verdict::NeverGiven},
        {"the keyboard unplugged while it had it",
         [](KeyboardFocus& k) {
             Given(k);
             k.Left(4000);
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
