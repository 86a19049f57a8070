// The test probes' search for another program's window by its caption.
#pragma once

#include <windows.h>

#include <string>

// The visible top-level window of that caption, spaces at its end aside (NSIS adds a page's own
// caption, " " on most); nothing when there is none.
inline HWND TopWindow(const wchar_t* caption) {
    struct Search {
        const wchar_t* caption;
        HWND found;
    } search{caption, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t title[256] = {};
            GetWindowTextW(window, title, 256);
            std::wstring trimmed = title;
            while (!trimmed.empty() && trimmed.back() == L' ')
                trimmed.pop_back();
            if (!IsWindowVisible(window) || trimmed != s->caption) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
