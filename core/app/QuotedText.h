// A text from outside (a stored setting, an environment variable) made safe for a message line.
#pragma once

#include <string>
#include <string_view>

// Quoted, cut after its first 40 characters with "..." after, and '?' for each character a
// terminal would act on (the controls below 0x20 and from 0x7F to 0x9F, bidirectional overrides,
// isolates and marks, line and paragraph separators) and for each byte that is no UTF-8: a stored
// line break cannot forge a second line, no escape sequence reaches the terminal and no text is
// shown reversed.
std::string QuotedText(std::string_view text);
