// The seat's reports of the pointer's place as the saver form takes them: in the compositor's
// layout, in its fixed-point units, and a report that only follows a change of the outputs as
// the window system's move. The compositor sends one of those on a surface that moved under a
// pointer that stayed, amid the output's new description (which places the surface only at its
// done), and one on another surface once the surface under the pointer went with its output.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "geometry/PointerPlace.h"
#include "saver/PointerMotions.h"

class OutputCover;
class WaylandConnection;
struct wl_surface;

class PointerReports {
public:
    using Moved = std::function<void(PointerPlace, PointerMover)>;
    PointerReports(const WaylandConnection& connection, const OutputCover& cover, Moved moved);

    // A report on a surface, in its own coordinates in fixed-point units.
    void Report(wl_surface* surface, int32_t x, int32_t y);
    // The outputs' places changed, or an output and its surface went.
    void OutputsChanged();
    // The place last reported; from now on every report goes on to moved.
    std::optional<PointerPlace> Place() const;

private:
    struct Held {
        wl_surface* surface;
        int32_t x;
        int32_t y;
    };
    void AdoptHeld();
    void Deliver(wl_surface* surface, PointerPlace at, PointerMover by);

    const WaylandConnection& connection_;
    const OutputCover& cover_;
    Moved moved_;
    std::optional<Held> held_;       // the last report amid an output's description
    wl_surface* surface_ = nullptr;  // under the pointer at the last report
    bool surfaceGone_ = false;
    std::optional<PointerPlace> at_;
    mutable bool asked_ = false;
};
