// The keyboard's place and the locker it tells of.
#include "saver/KeyboardFocus.h"

#include <algorithm>

void KeyboardFocus::Attached(bool present, double nowMs) {
    attached_ = present;
    attachedAtMs_ = nowMs;
    entered_ = false;
    lostAtMs_.reset();
}

void KeyboardFocus::Mapped(double nowMs) {
    if (!mappedAtMs_) mappedAtMs_ = nowMs;
}

void KeyboardFocus::Gone(SurfaceId surface, double nowMs) {
    // A new surface may take its place, even its name.
    focused_.erase(std::remove(focused_.begin(), focused_.end(), surface), focused_.end());
    goneAtMs_ = nowMs;
    // A leave just before is the compositor moving the keyboard off it.
    if (lostAtMs_ && nowMs - *lostAtMs_ <= kRefocusWaitMs) lostAtMs_.reset();
}

void KeyboardFocus::Uncovered() {
    mappedAtMs_.reset();
    focused_.clear();
    entered_ = false;
    lostAtMs_.reset();
}

void KeyboardFocus::Entered(SurfaceId surface, bool pointerOnSaver, double nowMs) {
    entered_ = true;
    const bool known = std::find(focused_.begin(), focused_.end(), surface) != focused_.end();
    // Back to a surface it had been on, with the pointer taken too: a loss stays one. When a
    // locker's input inhibitor takes the input, sway 1.7 clears the pointer's and the
    // keyboard's focus, then hands the keyboard to its oldest overlay surface on each output
    // again, the saver's, which stay above the lock. A click on another output's surface moves
    // the keyboard there with the pointer over it.
    if (known && !pointerOnSaver) return;
    if (!known) focused_.push_back(surface);
    if (lostAtMs_ && nowMs - *lostAtMs_ <= kRefocusWaitMs) lostAtMs_.reset();
}

void KeyboardFocus::Left(double nowMs) {
    if (lostAtMs_) return;
    if (goneAtMs_ && nowMs - *goneAtMs_ <= kRefocusWaitMs) return;
    lostAtMs_ = nowMs;
}

KeyboardFocus::Verdict KeyboardFocus::Check(double nowMs) const {
    // Without a keyboard there is nothing to tell by.
    if (!attached_) return Verdict::Keep;
    if (lostAtMs_ && nowMs - *lostAtMs_ >= kRefocusWaitMs) return Verdict::Lost;
    if (!entered_ && mappedAtMs_ &&
        nowMs - std::max(*mappedAtMs_, attachedAtMs_) >= kFirstFocusWaitMs) {
        return Verdict::NeverGiven;
    }
    return Verdict::Keep;
}
