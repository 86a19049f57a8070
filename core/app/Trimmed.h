// Text with blank characters cut from both ends, for reading what people and hosts write.
#pragma once

#include <string_view>

// Blanks within one line, and those that end one as well.
inline constexpr std::string_view kLineBlanks = " \t";
inline constexpr std::string_view kAnyBlanks = " \t\r\n";

constexpr std::string_view Trimmed(std::string_view text, std::string_view blanks = kAnyBlanks) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
