// The pointer's reports placed in the layout.
#include "wayland/saver/PointerReports.h"

#include "wayland/platform/WaylandConnection.h"
#include "wayland/saver/OutputCover.h"

PointerReports::PointerReports(const WaylandConnection& connection, const OutputCover& cover,
                               Moved moved)
    : connection_(connection), cover_(cover), moved_(std::move(moved)) {}

void PointerReports::Report(wl_surface* surface, int32_t x, int32_t y) {
    if (!cover_.Owns(surface)) return;
    // Its surface's place in the layout is known once the description is done.
    if (!connection_.OutputsSettled()) {
        held_ = Held{surface, x, y};
        return;
    }
    AdoptHeld();
    const std::optional<PointerPlace> at = cover_.LayoutPlace(surface, x, y);
    if (!at) return;
    // Wherever the pointer shows up after its surface went is where the compositor put it.
    const PointerMover by = surfaceGone_ ? PointerMover::WindowSystem : PointerMover::Unknown;
    surfaceGone_ = false;
    Deliver(surface, *at, by);
}

void PointerReports::OutputsChanged() {
    if (connection_.OutputsSettled()) AdoptHeld();
    if (surface_ != nullptr && !cover_.Owns(surface_)) {
        surface_ = nullptr;
        surfaceGone_ = true;
    }
}

std::optional<PointerPlace> PointerReports::Place() const {
    asked_ = true;
    return at_;
}

void PointerReports::AdoptHeld() {
    if (!held_) return;
    const Held held = *held_;
    held_.reset();
    const std::optional<PointerPlace> at = cover_.LayoutPlace(held.surface, held.x, held.y);
    if (at) Deliver(held.surface, *at, PointerMover::WindowSystem);
}

void PointerReports::Deliver(wl_surface* surface, PointerPlace at, PointerMover by) {
    surface_ = surface;
    at_ = at;
    // Until the form has asked where the pointer is, a report only tells it.
    if (asked_ && moved_) moved_(at, by);
}
