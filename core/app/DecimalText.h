// Signed 16-bit values as decimal text, the form every stored setting takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "-3", "0", "950": minus sign when negative, no blank, plus sign or leading zeros.
std::string DecimalText(int16_t value);

// Reads a decimal number (surrounding blanks allowed, an optional sign, digits, an optional
// fraction) and rounds a fraction to the nearest integer, a half going to the even neighbour.
// Nothing when the text is not such a number or the rounded value lies outside int16_t.
std::optional<int16_t> ParseDecimal(std::string_view text);
