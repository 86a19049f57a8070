// Ending the process, its session bus guard and its warnings on standard error.
#include "program/Process.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Flushes what was written to the standard streams and leaves without running the event loop
// again; the X server removes our windows when the connection closes.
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

namespace {

constexpr const char* kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
constexpr const char* kNoBus = "unix:path=/nonexistent/glimtuck-no-session-bus";

bool SessionBusSocketExists() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat socket {};
    return stat((std::string(runtime) + "/bus").c_str(), &socket) == 0 && S_ISSOCK(socket.st_mode);
}

}  // namespace

void KeepFromLaunchingASessionBus() {
    const char* address = std::getenv(kAddressVariable);
    if ((address != nullptr && *address != '\0') || SessionBusSocketExists()) return;
    setenv(kAddressVariable, kNoBus, 1);
}

WarningSink StderrWarnings() {
    return [](const std::string& line) { std::fprintf(stderr, "glimtuck: %s\n", line.c_str()); };
}
