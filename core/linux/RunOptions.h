// The settings a Linux run takes from the words after its run switch, as XScreenSaver's settings
// pass them: each option sets what one control of the dialog sets, within that control's range,
// for this run only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/Outcome.h"
#include "app/SaverSettings.h"

struct RunOptions {
    SettingValues values;  // in the order given
    // One line about the words that are no option (they are left alone, as before there were
    // options); empty when there are none.
    std::string notice;
};

// The words of `arguments` after the switch's own `switchWords`. Each option is taken with one
// or two leading hyphens; a value outside its control's range, or of the wrong form, is the
// reason there are no options.
Outcome<RunOptions> RunOptionsAfterSwitch(const std::vector<std::string>& arguments,
                                          std::size_t switchWords);

// The options' part of the usage text, one option a line (the tints wrapped beneath).
std::string RunOptionsUsage();
