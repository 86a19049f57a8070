// The warning sink of the Windows program.
#include "win32/platform/StderrWarnings.h"

#include <windows.h>

#include <string>

#include "win32/platform/WideText.h"

namespace {

// A handle that leads somewhere: a console, a pipe or a file the starter gave us.
HANDLE ErrorOutput() {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
    return GetFileType(handle) == FILE_TYPE_UNKNOWN ? nullptr : handle;
}

}  // namespace

WarningSink StderrWarnings() {
    return [](const std::string& message) {
        // The rules give the line without the program's name; the sink adds it.
        const std::string line = "glimtuck: " + message;
        if (const HANDLE output = ErrorOutput()) {
            const std::string text = line + "\n";
            DWORD written = 0;
            if (GetFileType(output) == FILE_TYPE_CHAR) {
                const std::wstring wide = Widen(text);
                if (WriteConsoleW(output, wide.c_str(), static_cast<DWORD>(wide.size()), &written,
                                  nullptr)) {
                    return;
                }
            }
            if (WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written,
                          nullptr)) {
                return;
            }
        }
        OutputDebugStringW(Widen(line + "\n").c_str());
    };
}
