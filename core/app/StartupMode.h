// The command-line switch, the mode it selects, and the tick interval of run mode.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/Outcome.h"

enum class Mode { Preview, Run, Configure };

// The argument text as the host passes it: the arguments after the program name, joined by
// single blanks.
std::string ArgumentText(const std::vector<std::string>& arguments);

// The first two characters of the argument text, lower-cased (the whole text when shorter).
std::string TakeSwitch(std::string_view argumentText);

// "/p" is tested first, then "/s"; anything else configures.
Mode ModeFromSwitch(std::string_view switchText);

// The Linux conventions looked at before the switch: "--help" or "--version" as the whole first
// argument.
enum class Convention { None, Help, Version };
Convention ConventionFromArguments(const std::vector<std::string>& arguments);

// What --help prints: the switches, the settings file and where the dialog is.
std::string UsageText();

// Under a screensaver host (its window variable set) no switch may open the dialog over the
// host's screen: a mode that would is refused with one line naming the argument text.
Status RefuseDialogUnderHost(Mode mode, bool hostNamed, std::string_view argumentText);

// 1001 - OverallSpeed milliseconds, without 16-bit overflow; 0 or below means the timer stays
// inactive.
constexpr int TickInterval(int overallSpeed) {
    return 1001 - overallSpeed;
}
