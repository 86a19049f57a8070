// The command-line switch, the mode it selects, and the tick interval of run mode.
#pragma once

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

// 1001 - OverallSpeed milliseconds, without 16-bit overflow; 0 or below means the timer stays
// inactive.
constexpr int TickInterval(int overallSpeed) {
    return 1001 - overallSpeed;
}
