// Test helper that hears what a program tells every window about the system's settings:
//   SettingChangeProbe COMMAND_LINE  runs COMMAND_LINE with a top-level window of its own and
//                                    prints "setting N" for each WM_SETTINGCHANGE the window got
//                                    (N its wParam, the SPI_SET... action) until the program
//                                    ended, then "exit N", the program's exit status.
// Exit status 0 when the program ran and ended within 120 s, 1 when not.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

LRESULT CALLBACK Heard(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTINGCHANGE) {
        std::printf("setting %llu\n", static_cast<unsigned long long>(wParam));
        std::fflush(stdout);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Heard;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"GlimtuckSettingChangeProbe";
    RegisterClassW(&windowClass);
    // A broadcast reaches top-level windows, shown or not.
    const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10,
                                        10, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) return 1;

    std::wstring command = argv[1];
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "SettingChangeProbe: cannot start %ls\n", command.c_str());
        return 1;
    }
    // The window answers while the program runs: a broadcast sent waits for every window.
    bool ended = false;
    for (int waited = 0; waited < 120000 && !ended; waited += 50) {
        ended = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 50, QS_ALLINPUT) ==
                WAIT_OBJECT_0;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    if (!ended) {
        std::fprintf(stderr, "SettingChangeProbe: the program did not end\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    std::printf("exit %lu\n", status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    DestroyWindow(window);
    return 0;
}
