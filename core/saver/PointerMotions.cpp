// The comparison of the pointer's reported places.
#include "saver/PointerMotions.h"

bool PointerMotions::IsMotion(PointerPlace at, PointerMover by) {
    if (at_ == at) return false;
    at_ = at;
    return by != PointerMover::WindowSystem;
}
