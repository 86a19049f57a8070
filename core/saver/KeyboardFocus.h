// Whether the full-screen saver gives way to a screen locker, told from where the seat's
// keyboard is. A locker takes the keyboard from every other client (an input inhibitor or a
// session lock), so the saver's surfaces lose it, or never get it when the saver starts under a
// lock. The front end reports the keyboard's comings and goings over the saver's surfaces and
// when a surface is first mapped; the times come from the saver's steady clock.
//
// What this relies on: a compositor gives the keyboard to a surface that asks for all of it (a
// layer surface whose keyboard interactivity is exclusive) as it maps, and focuses a full-screen
// toplevel as it maps. Every compositor tested (sway, Weston, KWin) does; one that never did
// would end the saver a moment after it showed, and only while its seat has a keyboard.
#pragma once

#include <cstdint>
#include <optional>

class KeyboardFocus {
public:
    // One of the saver's surfaces, as the front end names it; 0 for one already gone.
    using SurfaceId = std::uintptr_t;

    // How long the keyboard may take to come to another of the saver's surfaces after it left
    // one: a compositor moves it between them (an output came or went) in one batch of events.
    static constexpr double kRefocusWaitMs = 300;
    // How long after the first of its surfaces maps (or the seat gets its keyboard, whichever
    // is later) the keyboard may take to come to the saver: the compositor gives it as it maps
    // the surface, in answer to the same commit.
    static constexpr double kFirstFocusWaitMs = 1000;

    enum class Verdict {
        Keep,        // the saver has the keyboard, or may still get it
        Lost,        // it left and did not come to another of the saver's surfaces
        NeverGiven,  // the surfaces are on the screen and it never came
    };

    // The seat got a keyboard, or lost it; a new keyboard has to come to the saver anew.
    void Attached(bool present, double nowMs);
    // A surface of the saver got its first picture: the compositor maps it.
    void Mapped(double nowMs);
    // The saver covers no output any more: nothing is mapped and nothing can be lost until a
    // surface maps again.
    void Uncovered();
    void Entered(SurfaceId surface);
    void Left(SurfaceId surface, double nowMs);

    Verdict Check(double nowMs) const;

private:
    bool attached_ = false;
    double attachedAtMs_ = 0;
    std::optional<double> mappedAtMs_;
    bool entered_ = false;  // since the keyboard was attached
    // When the keyboard left, and from which surface, until it comes to another.
    std::optional<double> lostAtMs_;
    SurfaceId lostFrom_ = 0;
};
