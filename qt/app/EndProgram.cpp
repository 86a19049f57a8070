// Flushes what was written to the standard streams and leaves without running the event loop
// again; the X server removes our windows when the connection closes.
#include "qt/app/EndProgram.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

void EndProgram(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

void EndQuietlyOnTermination() {
    struct sigaction action {};
    // Only async-signal-safe calls here: the pointer is hidden on our windows alone, so
    // leaving from the handler leaves nothing behind.
    action.sa_handler = [](int) { _exit(0); };
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
