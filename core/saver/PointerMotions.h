// Which reports of the pointer's place are motions for the exit rule: places compared exactly, in
// the layout's fixed-point units, so a quarter-pixel nudge is a motion and a surface that moves
// under a pointer that stayed where it was is none.
#pragma once

#include <cstdint>
#include <optional>

#include "geometry/PointerPlace.h"

// Who moved the pointer, where the window system can tell: an input device in the user's hand,
// or the window system itself (keeping the pointer on a layout whose monitors moved, came or
// went, or moving it for a program).
enum class PointerMover { Unknown, Device, WindowSystem };

class PointerMotions {
public:
    // Where the pointer is when the saver shows; none where the platform does not say.
    void Start(std::optional<PointerPlace> at) { at_ = at; }
    // Whether the report is a motion: a new place that the window system did not make. A report
    // at the place the pointer had is none (window systems send those when a window appears, the
    // pointer is shown or hidden, or a surface moves under it). Either way the place is the
    // pointer's from now on, so the user's next motion starts there.
    bool IsMotion(PointerPlace at, PointerMover by);
    std::optional<PointerPlace> Place() const { return at_; }

private:
    std::optional<PointerPlace> at_;
};
