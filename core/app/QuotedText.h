// A text from outside (a stored setting, an environment variable) made safe for a message line.
#pragma once

#include <string>
#include <string_view>

// Quoted, cut to its first 40 bytes with "..." after, control characters shown as '?', so a
// stored line break cannot forge a second line and no escape sequence reaches the terminal.
std::string QuotedText(std::string_view text);
