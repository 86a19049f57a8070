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

void KeyboardFocus::Uncovered() {
    mappedAtMs_.reset();
    entered_ = false;
    lostAtMs_.reset();
}

void KeyboardFocus::Entered(SurfaceId surface) {
    entered_ = true;
    // Only another surface takes the loss back. Coming back to the one it left is what sway
    // 1.7 does when a locker's input inhibitor takes the keyboard: it clears the focus, then
    // hands it to the topmost overlay surface, still the saver's, which stays above the lock.
    if (lostAtMs_ && (surface != lostFrom_ || lostFrom_ == 0)) lostAtMs_.reset();
}

void KeyboardFocus::Left(SurfaceId surface, double nowMs) {
    if (lostAtMs_) return;
    lostAtMs_ = nowMs;
    lostFrom_ = surface;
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
