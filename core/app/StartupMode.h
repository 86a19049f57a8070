// The command-line switch, the mode it selects, and the tick interval of run mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Mode { Preview, Run, Configure };

// The argument text as the host passes it: the arguments after the program name, joined by
// single blanks.
std::string ArgumentText(const std::vector<std::string>& arguments);

// The first two characters of the argument text, lower-cased (the whole text when shorter).
std::string TakeSwitch(std::string_view argumentText);

// "/p" is tested first, then "/s"; anything else configures.
Mode ModeFromSwitch(std::string_view switchText);

// The window "/c:" names in configure mode: the Screen Saver Settings page passes its own window
// there in decimal, for the dialog to belong to. Nothing for "/c" alone or any other switch, nor
// for what is no window handle (0, no plain decimal, beyond the handles' 32 bits).
std::optional<uint32_t> ConfigureOwner(std::string_view argumentText);

// 1001 - OverallSpeed milliseconds, without 16-bit overflow; 0 or below means the timer stays
// inactive.
constexpr int TickInterval(int overallSpeed) {
    return 1001 - overallSpeed;
}
