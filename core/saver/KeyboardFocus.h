// Whether the full-screen saver gives way to a screen locker, told from where the seat's
// keyboard is. A locker takes the keyboard from every other client (an input inhibitor or a
// session lock), so the saver's surfaces lose it, or never get it when the saver starts under a
// lock. The front end reports the keyboard's comings and goings over the saver's surfaces and
// the surfaces' own (one mapped with its first picture, one gone with its output); the times
// come from the saver's steady clock.
//
// What this relies on: a compositor gives the keyboard to a surface that asks for all of it (a
// layer surface whose keyboard interactivity is exclusive) as it maps, focuses a full-screen
// toplevel as it maps, and moves the keyboard between the saver's surfaces only as one of them
// comes (to the new one), goes, or is clicked on. sway and KWin do (Weston's headless seat has no
// keyboard, so the rule sleeps there); on one that did not, the saver would end a moment after it
// showed, and only while its seat has a keyboard.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class KeyboardFocus {
public:
    // One of the saver's surfaces, as the front end names it.
    using SurfaceId = std::uintptr_t;

    // How long a leave and what explains it (the keyboard coming to a surface that never had
    // it, one of ours going) may lie apart: the compositor tells both in one batch.
    static constexpr double kRefocusWaitMs = 300;
    // How long after the first of its surfaces maps (or the seat gets its keyboard, whichever
    // is later) the keyboard may take to come to the saver: the compositor gives it on the
    // same commit.
    static constexpr double kFirstFocusWaitMs = 1000;

    enum class Verdict {
        Keep,        // the saver has the keyboard, or may still get it
        Lost,        // it left with none of the saver's surfaces coming or going
        NeverGiven,  // the surfaces are on the screen and it never came
    };

    // The seat got a keyboard, or lost it; a new keyboard has to come to the saver anew.
    void Attached(bool present, double nowMs);
    // A surface of the saver got its first picture (the compositor maps it), or went.
    void Mapped(double nowMs);
    void Gone(SurfaceId surface, double nowMs);
    // The saver covers no output any more: nothing is mapped and nothing can be lost until a
    // surface maps again.
    void Uncovered();
    // pointerOnSaver: the pointer is over one of the saver's surfaces (a click there moves
    // the keyboard to that surface).
    void Entered(SurfaceId surface, bool pointerOnSaver, double nowMs);
    void Left(double nowMs);

    Verdict Check(double nowMs) const;

private:
    bool attached_ = false;
    double attachedAtMs_ = 0;
    std::optional<double> mappedAtMs_;
    std::optional<double> goneAtMs_;  // the last time a surface went
    bool entered_ = false;            // since the keyboard was attached
    std::vector<SurfaceId> focused_;  // the surfaces the keyboard has been on
    std::optional<double> lostAtMs_;  // when it left, while nothing explains it
};
