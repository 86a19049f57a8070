// A dragged thumb: every value of the bar's range within reach at the travel the dialog's bars
// have at 96 to 192 DPI, one value per pixel where the travel is short, the thumb under the
// pointer where it is long, and the ends held.
#include "settings/ThumbDrag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

struct Bar {
    ScrollRange range;
    int travel;  // pixels between the trough's ends, the thumb taken off
};

// Short travels as the dialog's bars have them (a 49-pixel bar at 96 DPI keeps 7 pixels for its
// thumb to travel) and long ones, where a value gets one or more pixels of its own.
const Bar kBars[] = {
    {kNumberOfObjectsRange, 7},   {kJumpSpeedRange, 7},        {kObjectSizeRange, 15},
    {kOverallSpeedRange, 15},     {kNumberOfObjectsRange, 46}, {kOverallSpeedRange, 0},
    {kJumpSpeedRange, 39},        {kJumpSpeedRange, 78},       {kObjectSizeRange, 100},
    {kNumberOfObjectsRange, 250},
};

TEST(ThumbDrag, EveryValueOfTheRangeIsReachedFromAnyStart) {
    for (const Bar& bar : kBars) {
        const int span = bar.range.maximum - bar.range.minimum;
        for (const int start : {int(bar.range.minimum), (bar.range.minimum + bar.range.maximum) / 2,
                                int(bar.range.maximum)}) {
            const ThumbDrag drag(bar.range, start, bar.travel);
            std::set<int> reached;
            const int reach = std::max(span, bar.travel);
            for (int moved = -reach; moved <= reach; ++moved)
                reached.insert(drag.ValueAt(moved));
            EXPECT_EQ(reached.size(), std::size_t(span + 1))
                << bar.range.maximum << " over " << bar.travel << " from " << start;
            EXPECT_EQ(*reached.begin(), bar.range.minimum);
            EXPECT_EQ(*reached.rbegin(), bar.range.maximum);
            EXPECT_EQ(drag.ValueAt(0), start) << "a press without movement changes nothing";
        }
    }
}

TEST(ThumbDrag, AShortTravelMovesOneValuePerPixelAndStopsAtTheEnds) {
    struct Case {
        ScrollRange range;
        int travel;
        int start;
        int moved;
        int value;
    };
    const Case cases[] = {
        {kNumberOfObjectsRange, 7, 100, 50, 150},
        {kNumberOfObjectsRange, 7, 100, -99, 1},
        {kNumberOfObjectsRange, 7, 100, -500, 1},
        {kNumberOfObjectsRange, 7, 100, 500, 200},
        {kOverallSpeedRange, 15, 950, -450, 500},
        {kOverallSpeedRange, 15, 950, 49, 999},
        {kOverallSpeedRange, 15, 950, 51, 1000},
        {kJumpSpeedRange, 7, 20, 1, 21},
        {kJumpSpeedRange, 38, 20, -1, 19},
        {kOverallSpeedRange, 0, 1, 999, 1000},
        // A start outside the range (a damaged store) counts from the nearer end.
        {kJumpSpeedRange, 7, 90, -1, 39},
    };
    for (const Case& c : cases) {
        const ThumbDrag drag(c.range, c.start, c.travel);
        EXPECT_FALSE(drag.FollowsPointer());
        EXPECT_EQ(drag.ValueAt(c.moved), c.value)
            << c.start << " moved " << c.moved << " on 1.." << c.range.maximum;
    }
}

TEST(ThumbDrag, ALongTravelKeepsTheThumbUnderThePointer) {
    for (const Bar& bar : kBars) {
        const int span = bar.range.maximum - bar.range.minimum;
        if (bar.travel < span) continue;
        const double perValue = double(bar.travel) / span;
        for (const int start : {int(bar.range.minimum), 7, int(bar.range.maximum)}) {
            const ThumbDrag drag(bar.range, start, bar.travel);
            EXPECT_TRUE(drag.FollowsPointer());
            const double startPlace = std::round((start - bar.range.minimum) * perValue);
            for (int moved = -bar.travel; moved <= bar.travel; ++moved) {
                const double pointer = std::clamp(startPlace + moved, 0.0, double(bar.travel));
                const double thumb = (drag.ValueAt(moved) - bar.range.minimum) * perValue;
                // Within half a value's pixels (and the rounding of the thumb's own place).
                EXPECT_LE(std::abs(thumb - pointer), perValue / 2 + 0.5)
                    << "1.." << bar.range.maximum << " over " << bar.travel << " from " << start
                    << " moved " << moved;
            }
        }
    }
    // Two pixels for each value of 1..40: two pixels are one value.
    const ThumbDrag drag(kJumpSpeedRange, 20, 78);
    EXPECT_EQ(drag.ValueAt(2), 21);
    EXPECT_EQ(drag.ValueAt(-20), 10);
    EXPECT_EQ(drag.ValueAt(-200), 1);
}

}  // namespace
