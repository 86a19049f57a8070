// Test helper that looks into another program's window on the same Wine desktop:
//   WindowProbe wait CAPTION TEXT  waits (30 s at most) until the top-level window CAPTION shows a
//                                  control whose text is TEXT, then lets it finish painting;
//   WindowProbe text CAPTION CLASS prints the text of its first visible control of class CLASS
//                                  (UTF-8, line ends as "\n").
// Exit status 0 when found, 1 when not (the controls seen are listed on standard error).
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TopWindow.h"

namespace {

std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return {};
    std::vector<wchar_t> text(length + 1);
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    return std::wstring(text.data(), copied);
}

std::wstring ClassOf(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

std::vector<HWND> VisibleControls(HWND top) {
    std::vector<HWND> found;
    EnumChildWindows(
        top,
        [](HWND child, LPARAM list) -> BOOL {
            if (IsWindowVisible(child))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void Print(FILE* to, const std::wstring& text) {
    std::wstring lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r') {
            lines += L'\n';
            if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        } else {
            lines += text[i];
        }
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, lines.data(), int(lines.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, lines.data(), int(lines.size()), utf8.data(), size, nullptr,
                        nullptr);
    std::fwrite(utf8.data(), 1, utf8.size(), to);
}

void ListControls(HWND top) {
    std::fprintf(stderr, "WindowProbe: the controls shown:\n");
    for (HWND control : VisibleControls(top)) {
        Print(stderr, L"  " + ClassOf(control) + L" \"" + TextOf(control).substr(0, 60) + L"\"\n");
    }
}

HWND Find(const wchar_t* caption, const wchar_t* text, const wchar_t* className) {
    HWND top = TopWindow(caption);
    if (top == nullptr) return nullptr;
    for (HWND control : VisibleControls(top)) {
        if (text != nullptr && TextOf(control) == text) return control;
        if (className != nullptr && ClassOf(control) == className) return control;
    }
    return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 2;
    _setmode(_fileno(stdout), _O_BINARY);
    const std::wstring command = argv[1];
    const wchar_t* caption = argv[2];
    if (command == L"wait") {
        for (int tries = 0; tries < 300; ++tries) {
            if (Find(caption, argv[3], nullptr) != nullptr) {
                // Whatever is still to be painted is painted before this returns.
                RedrawWindow(TopWindow(caption), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                return 0;
            }
            Sleep(100);
        }
    } else if (command == L"text") {
        if (HWND control = Find(caption, nullptr, argv[3])) {
            Print(stdout, TextOf(control));
            return 0;
        }
    } else {
        return 2;
    }
    HWND top = TopWindow(caption);
    if (top == nullptr) {
        std::fprintf(stderr, "WindowProbe: no window with that caption\n");
    } else {
        ListControls(top);
    }
    return 1;
}
