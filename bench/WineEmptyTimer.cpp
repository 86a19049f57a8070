// The yardstick of the saver's tick rate under Wine: an empty 1 ms tick of the same timer kind
// in the same message loop, counted for GLIMTUCK_BENCH_SECONDS (default 10).
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "win32/saver/TickTimer.h"

// Counts how often a 1 ms timer wakes a message loop that does no other work, then prints the
// rate. Both timers and the message queue share one wait: a tick adds to the count, messages are
// drained, and the end timer stops the loop. The rate is divided by measured time, not by the
// seconds asked for.
int wmain() {
    wchar_t text[16] = {};
    const long seconds = GetEnvironmentVariableW(L"GLIMTUCK_BENCH_SECONDS", text, 16) > 0
                             ? std::wcstol(text, nullptr, 10)
                             : 10;
    MillisecondPeriod period;
    TickTimer tick;
    TickTimer end;
    tick.Start(1, 1);
    end.Start(static_cast<int>(seconds * 1000), 0);
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    long long ticks = 0;
    // The end timer stands first because the wait reports the lowest signalled index, so steady
    // ticks cannot hide it.
    const HANDLE handles[] = {end.Handle(), tick.Handle()};
    for (;;) {
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(2, handles, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0 + 1) {
            // Index 1 is the tick; index 2, one past the handles, means messages.
            ++ticks;
        } else if (woken == WAIT_OBJECT_0 + 2) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        } else {
            // The end timer, or a failed wait, which would otherwise spin.
            break;
        }
    }
    QueryPerformanceCounter(&now);
    const double elapsed = static_cast<double>(now.QuadPart - start.QuadPart) /
                           static_cast<double>(frequency.QuadPart);
    std::printf("empty-timer ticks=%lld seconds=%.3f ticks_per_second=%.1f high_resolution=%d\n",
                ticks, elapsed, static_cast<double>(ticks) / elapsed,
                tick.HighResolution() ? 1 : 0);
    return 0;
}
