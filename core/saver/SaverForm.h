// The saver form: the run and configure paths in order, the exit rules, the timer's tick, what
// a saver hosted inside another program's window leaves alone, and the frame pacing. Written
// against its window, the event loop and the program's end, so every front end shares these
// rules and only translates its events.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/Variables.h"
#include "app/Warning.h"
#include "ports/ProgramEnd.h"
#include "ports/SaverLoop.h"
#include "ports/SaverWindow.h"
#include "saver/DisplaySleep.h"
#include "saver/FramePacing.h"
#include "saver/GlyphField.h"
#include "saver/KeyboardFocus.h"
#include "saver/PointerMotions.h"
#include "system/PointerCounter.h"

// The maker's name: a label of fixed size in twips, hidden until the run path places it.
struct AuthorLabel {
    static constexpr double kWidthTwips = 1695;
    static constexpr double kHeightTwips = 255;
    std::string caption = "Vantorrel";
    int32_t foreColour = 0x004000;  // packed: red 0, green 64, blue 0
    double left = 360;
    double top = 1320;
    double width = kWidthTwips;
    double height = kHeightTwips;
    bool visible = false;

    // Its box in pixels, by its edges, so it stays flush with the corner at every density.
    PixelRect Pixels(const PixelScale& scale) const {
        return scale.Edges(left, top, width, height);
    }
};

class SaverForm {
public:
    SaverForm(SaverWindow& window, SaverLoop& loop, ProgramEnd& end, Variables& variables,
              PointerCounter& pointer, GlyphField& field, WarningSink warn);

    // Called before the run path: the saver draws inside a host's window. It does not go on
    // top, touch the pointer or grab input, and input does not end it; a close request does.
    void HostMode() { hosted_ = true; }
    bool Hosted() const { return hosted_; }
    // Called before the run path: the saver runs in an ordinary window of its own, to be tried
    // out. Like host mode it does not go on top, touch the pointer or grab input, and input
    // does not end it; a close request does.
    void WindowedMode() { windowed_ = true; }
    bool Windowed() const { return windowed_; }

    // Topmost, pointer hidden, tick interval, backdrop, back colour, the maker's name in the
    // corner, the glyph field; the window is shown when it returns. With a surface of no size
    // (no screen output active) it says so, shows the window and takes input so a key still
    // ends the saver, and does the rest once the surface has a size.
    void RunPath();
    // The window stays hidden; the start-up opens the settings dialog.
    void ConfigurePath();

    // Puts FrmID into the topmost band; OnTop is -1 when that took, 0 otherwise.
    static void AlwaysOnTop(SaverWindow& FrmID, int16_t& OnTop);

    // Raised for every key press that produces a character (the front end tells which do).
    void Form_KeyPress();
    // Raised for every report of the pointer's place, in the window's pixels or, finer, in the
    // layout's fixed-point units. A report of the place the pointer already had is no movement:
    // window systems send those of their own when a window appears or the pointer is shown or
    // hidden. Nor is a movement the window system made itself: the user did not make it,
    // however many monitors change. One whose mover is not known counts.
    void Form_MouseMove(PointerPlace at, PointerMover by = PointerMover::Unknown);
    void Form_MouseUp();
    // The window unloads (an exit rule or a close request): pointer back, program ended.
    void Form_Unload();
    void Timer1_Timer();
    // The frame the window was asked for is due.
    void Frame();
    // The surface changed size: the maker's name follows and everything is painted anew; a
    // saver still waiting for a surface covers it now.
    void SurfaceResized();
    // The window could not take the keyboard or the pointer because another program holds
    // it; the window keeps trying. Said once.
    void InputHeldElsewhere();
    // Where the seat's keyboard is, where the window system tells it (Wayland's does; elsewhere
    // nothing is reported and nothing follows): the seat got or lost a keyboard, a surface got
    // its first picture or went, the keyboard came to or left the surfaces. A full-screen saver
    // gives way to a screen locker: it ends when the keyboard is taken or never comes
    // (KeyboardFocus), checked at each report and each tick.
    void KeyboardAttached(bool present);
    void SurfaceMapped();
    void SurfaceGone(KeyboardFocus::SurfaceId surface);
    void KeyboardEntered(KeyboardFocus::SurfaceId surface, bool pointerOnSaver);
    void KeyboardLeft();
    // The monitors' power, whenever the display tells it or is asked (repeats change nothing).
    // While every monitor is off nothing is seen: the tick timer stops and no frame is painted.
    // When one comes back the ticks start again at their interval, none made up for the time
    // asleep, and the first of them brings a frame at once.
    void MonitorPowerReported(std::span<const MonitorPower> monitors);

    int16_t MoveCount() const { return moveCount_; }
    bool Ended() const { return ended_; }
    bool WaitingForSurface() const { return waitingForSurface_; }
    int32_t BackColour() const { return backColour_; }
    const AuthorLabel& Author() const { return authorLabel_; }
    const FramePacing& Pacing() const { return pacing_; }
    int64_t TickCount() const { return ticks_; }
    bool Asleep() const { return sleep_.Asleep(); }
    int64_t SleepCount() const { return sleep_.Sleeps(); }

private:
    bool SurfaceEmpty() const;
    // The run path from the first snapshot on, once the surface has a size.
    void CoverSurface();
    void ShowWindow();
    void TakeSnapshot();
    void PlaceAuthorLabel();
    void RequestFrame();
    void CheckKeyboard();
    // Full screen: on top, the pointer hidden, input taken and ending the saver.
    bool FullScreen() const { return !hosted_ && !windowed_; }

    SaverWindow& window_;
    SaverLoop& loop_;
    ProgramEnd& end_;
    Variables& variables_;
    PointerCounter& pointer_;
    GlyphField& field_;
    WarningSink warn_;

    bool hosted_ = false;
    bool windowed_ = false;
    bool pointerHidden_ = false;
    bool grabbed_ = false;
    bool hasPicture_ = false;
    bool snapshotFailureReported_ = false;
    bool waitingForSurface_ = false;
    bool inputWaitReported_ = false;
    bool ended_ = false;
    int16_t moveCount_ = 0;
    PointerMotions motions_;  // from the place known when shown, if any
    int32_t backColour_ = 0;  // black until the run path sets the configured colour
    AuthorLabel authorLabel_;
    KeyboardFocus keyboard_;

    DisplaySleep sleep_;
    int tickInterval_ = 0;  // the running timer's; 0 before the run path or when inactive
    FramePacing pacing_;
    bool framePending_ = false;
    bool framedBefore_ = false;
    double lastFrameMs_ = 0;
    int64_t ticks_ = 0;
};
