// What the saver form asks of its window: each front end (Qt, Win32) implements this with its
// own toolkit. Plain values only: sizes in twips, colours packed, times in milliseconds.
#pragma once

#include <cstdint>

#include "app/Outcome.h"

class SaverWindow {
public:
    virtual ~SaverWindow() = default;

    // Shows the window modeless over its whole surface (the screen, or the host's window); on a
    // surface of no size, as small as can still take input.
    virtual void Show() = 0;
    // Hides the window.
    virtual void Hide() = 0;
    // Puts the window into the topmost band without moving, resizing or showing it; true if it
    // took.
    virtual bool SetTopmost() = 0;
    // The surface's width in twips (the screen's, or the host window's when hosted).
    virtual double SurfaceWidthTwips() const = 0;
    // The surface's height in twips.
    virtual double SurfaceHeightTwips() const = 0;
    // Where the maker's name's bottom-right corner goes, in twips from the surface's top-left:
    // the surface's own corner unless part of the surface is not seen (monitors of different
    // sizes under one window).
    virtual double NameCornerXTwips() const { return SurfaceWidthTwips(); }
    virtual double NameCornerYTwips() const { return SurfaceHeightTwips(); }
    // Sets the back colour shown wherever the picture does not reach.
    virtual void SetBackColour(int32_t packedColour) = 0;
    // Takes a desktop snapshot as the window's picture; on failure keeps the one it has and says
    // why.
    virtual Status TakeSnapshot() = 0;
    // Waits until the window shows its picture on the screen; false if it never did.
    virtual bool WaitUntilShown() = 0;
    // The pointer's display counter moved: shown or blank over the window.
    virtual void PointerVisibilityChanged(bool visible) = 0;
    // Starts the tick timer with this interval (at least 1 ms).
    virtual void StartTimer(int intervalMs) = 0;
    // Stops the tick timer.
    virtual void StopTimer() = 0;
    // Handles the window events that are waiting (input, paints), then returns.
    virtual void ProcessPendingEvents() = 0;
    // Calls the form's Frame once, after this many milliseconds.
    virtual void RequestFrame(int delayMs) = 0;
    // Paints, at once, what changed in the glyph field since the last frame.
    virtual void PaintFrame() = 0;
    // Everything shown counts as painted and the whole surface is painted anew.
    virtual void Repaint() = 0;
    // The screen's refresh rate in hertz; 0 when unknown.
    virtual double RefreshRateHz() const = 0;
    // A steady clock in milliseconds, for frame pacing.
    virtual double MonotonicMs() const = 0;
    // Takes the keyboard and the pointer for this window (full screen only); while another
    // program holds them it keeps trying, for as long as the saver runs.
    virtual void GrabInput() = 0;
    // Opens the settings dialog, modeless and without owner.
    virtual void ShowSettingsDialog() = 0;
    // Ends the program at once with this status.
    virtual void EndProgram(int status) = 0;
};
