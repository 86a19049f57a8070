// Test helper that asks for the settings dialog as Screen Saver Settings does:
//   OwnerProbe SCR CAPTION      shows a window of its own away from the screen's corners, starts
//                               SCR "/c:HWND" with that window, and waits (30 s at most) for the
//                               top-level window CAPTION;
//   OwnerProbe SCR CAPTION /c   starts SCR "/c" without one.
// Prints "owner mine" (the dialog's owner is the probe's window), "owner hidden" (a hidden window
// of the program's own) or "owner other"; "window L T R B" (the probe's window, when it has one)
// and "dialog L T R B" on the screen; closes the dialog and prints "exit N", the program's exit
// status. Exit status 0 when the dialog came and went, 1 when not.
#include <windows.h>

#include <cstdio>
#include <string>

#include "TopWindow.h"

namespace {

// The probe's window answers its messages while it waits: the dialog's owner is asked things.
bool PumpUntil(DWORD milliseconds, HANDLE process, bool (*done)(HANDLE, const wchar_t*),
               const wchar_t* caption) {
    for (DWORD waited = 0; waited < milliseconds; waited += 50) {
        if (done(process, caption)) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return done(process, caption);
}

void PrintRect(const char* name, HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    std::printf("%s %ld %ld %ld %ld\n", name, r.left, r.top, r.right, r.bottom);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 && argc != 4) return 2;
    const bool withWindow = argc == 3;
    const wchar_t* caption = argv[2];

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = L"GlimtuckOwnerProbe";
    RegisterClassW(&windowClass);
    HWND mine = nullptr;
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\" /c";
    if (withWindow) {
        mine = CreateWindowExW(0, windowClass.lpszClassName, L"Screen Saver Settings",
                               WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 150, 640, 480, nullptr,
                               nullptr, windowClass.hInstance, nullptr);
        if (mine == nullptr) return 1;
        command += L":" + std::to_wstring(reinterpret_cast<uintptr_t>(mine));
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "OwnerProbe: cannot start %ls\n", command.c_str());
        return 1;
    }
    const auto shown = [](HANDLE, const wchar_t* c) { return TopWindow(c) != nullptr; };
    if (!PumpUntil(30000, process.hProcess, shown, caption)) {
        std::fprintf(stderr, "OwnerProbe: no window \"%ls\"\n", caption);
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    const HWND dialog = TopWindow(caption);
    const HWND owner = GetWindow(dialog, GW_OWNER);
    DWORD ownerProcess = 0;
    GetWindowThreadProcessId(owner, &ownerProcess);
    const char* whose =
        owner != nullptr && owner == mine ? "mine"
        : owner != nullptr && ownerProcess == process.dwProcessId && !IsWindowVisible(owner)
            ? "hidden"
            : "other";
    std::printf("owner %s\n", whose);
    if (mine != nullptr) PrintRect("window", mine);
    PrintRect("dialog", dialog);

    PostMessageW(dialog, WM_CLOSE, 0, 0);
    const auto ended = [](HANDLE p, const wchar_t*) {
        return WaitForSingleObject(p, 0) == WAIT_OBJECT_0;
    };
    if (!PumpUntil(10000, process.hProcess, ended, caption)) {
        std::fprintf(stderr, "OwnerProbe: the program did not end on WM_CLOSE\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    std::printf("exit %lu\n", status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (mine != nullptr) DestroyWindow(mine);
    return 0;
}
