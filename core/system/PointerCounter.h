// The pointer's display counter: the pointer shows while the counter is zero or above.
#pragma once

class PointerCounter {
public:
    // Moves the counter one up (show) or one down (hide) and returns its new value.
    int ShowCursor(bool show) { return count_ += show ? 1 : -1; }
    int Count() const { return count_; }
    bool Visible() const { return count_ >= 0; }

private:
    int count_ = 0;
};
