// Test helper that tells another program's window its monitor changed density, as Windows does
// when the window moves to a monitor of another density or the user rescales the display:
//   DpiProbe CAPTION DPI   sends WM_DPICHANGED for DPI to the visible top-level window CAPTION.
// Without the suggested window rectangle, which only the system can hand to another process:
// the window keeps its place. Exit status 0 when the window took the message, 1 when there is
// no such window.
#include <windows.h>

#include <cwchar>

#include "TopWindow.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    const HWND window = TopWindow(argv[1]);
    if (window == nullptr) return 1;
    const auto dpi = static_cast<WORD>(std::wcstol(argv[2], nullptr, 10));
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), 0, SMTO_ABORTIFHUNG,
                               10000, &result) != 0
               ? 0
               : 1;
}
