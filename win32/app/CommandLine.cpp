// The argument text of a Windows command line.
#include "win32/app/CommandLine.h"

std::wstring ArgumentTextOf(std::wstring_view commandLine) {
    size_t at = 0;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        // A quoted name ends at the next quote; no escapes inside it.
        const size_t close = commandLine.find(L'"', 1);
        at = close == std::wstring_view::npos ? commandLine.size() : close + 1;
    } else {
        while (at < commandLine.size() && commandLine[at] != L' ' && commandLine[at] != L'\t')
            ++at;
    }
    while (at < commandLine.size() && (commandLine[at] == L' ' || commandLine[at] == L'\t'))
        ++at;
    return std::wstring(commandLine.substr(at));
}
