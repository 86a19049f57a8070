// The pictograph table: each 8-bit character code 33..254 of the glyph font stands for one
// distinct Unicode pictograph that DejaVu Sans draws.
#pragma once

#include <cstdint>

inline constexpr int kFirstPictographCode = 33;
inline constexpr int kLastPictographCode = 254;
inline constexpr int kPictographCount = kLastPictographCode - kFirstPictographCode + 1;

// The code point for a character code; codes outside 33..254 have none (0).
char32_t Pictograph(int code);

// What a glyph of this code shows: its pictograph, or a white square for a code without one.
char32_t ShownCharacter(int code);
