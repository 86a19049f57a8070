// Flushes what was written to the standard streams and leaves without running the event loop
// again; the X server removes our windows when the connection closes.
#include "qt/app/EndProgram.h"

#include <cstdio>
#include <cstdlib>

void EndProgram(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}
