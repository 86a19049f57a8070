// The tint modes: how a glyph's colour is drawn from the random source.
#pragma once

#include <cstdint>
#include <optional>

#include "ports/RandomSource.h"

inline constexpr int16_t kFirstTint = 0;
inline constexpr int16_t kLastTint = 16;

// Rounds to the nearest integer, a half going to the even neighbour.
int RoundHalfEven(float value);

// Draws the numbers of the tint mode (three for 0..2, one for 3..16) and returns the packed
// colour. A mode outside 0..16 draws nothing and assigns no colour.
std::optional<int32_t> DrawTint(int16_t tint, RandomSource& random);
