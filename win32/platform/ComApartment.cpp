// Entering and leaving COM.
#include "win32/platform/ComApartment.h"

#include <objbase.h>

// Enters COM as a single-threaded apartment at most once, and leaves it on destruction only if
// Start succeeded, keeping the calls paired.
ComApartment::~ComApartment() {
    if (started_) CoUninitialize();
}

Status ComApartment::Start() {
    if (started_) return Succeeded();
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return Status::Failure("the picture library (COM) could not start");
    }
    started_ = true;
    return Succeeded();
}
