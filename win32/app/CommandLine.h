// The argument text of a Windows command line: what follows the program's name.
#pragma once

#include <string>
#include <string_view>

// The program's name is skipped as the system reads it (quoted, or up to the first blank), then
// the blanks that separate it from the arguments; the rest stands as it is.
std::wstring ArgumentTextOf(std::wstring_view commandLine);
