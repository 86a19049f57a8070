// The session bus guard: an unreachable address where no bus exists.
#include "qt/app/SessionBus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

// The environment's address is checked first, then the runtime folder's socket; only when both are
// missing does the process environment get the dead address.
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
    // An address set but empty also gets here, so the last argument must be 1: with 0, setenv
    // would keep the empty value.
    setenv(kAddressVariable, kNoBus, 1);
}
