// The eight headings: numbered clockwise from up-and-left, as (vertical, horizontal) steps with
// +1 meaning down and right.
#pragma once

#include <array>
#include <cstdint>

struct Heading {
    int16_t y;
    int16_t x;
};

inline constexpr int kFirstHeading = 1;
inline constexpr int kLastHeading = 8;

// Indexed by heading number; row 0 is unused.
inline constexpr std::array<Heading, kLastHeading + 1> kHeadings{{
    {0, 0},
    {-1, -1},  // 1 up and left
    {-1, 0},   // 2 up
    {-1, +1},  // 3 up and right
    {0, +1},   // 4 right
    {+1, +1},  // 5 down and right
    {+1, 0},   // 6 down
    {+1, -1},  // 7 down and left
    {0, -1},   // 8 left
}};
