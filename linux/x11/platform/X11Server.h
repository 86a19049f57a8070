// What the X11 saver asks of the X server itself, through the connection Qt holds: whether a
// compositing manager runs, the keyboard and pointer grabs with the server's own answer, and a
// synchronous paint before the screen is read back.
#pragma once

#include <chrono>

#include "app/Outcome.h"

class QWidget;
class QWindow;

// Whether a compositing manager draws the X screen: then what a screen copy sees of a window
// just shown may still be fading in.
bool CompositorRunning();

// Qt's pointer grab reports success even when another client holds the pointer, so the grabs
// are core X requests.
enum class GrabAnswer {
    Taken,
    HeldElsewhere,  // another client holds it, or froze it
    NotYet,         // the window is not viewable yet
    Impossible,     // not on X11
};

GrabAnswer GrabKeyboard(QWindow& window);
GrabAnswer GrabPointer(QWindow& window);

// Brings a shown window's painting onto the X server before anything reads the screen back,
// without delivering timer ticks or user input: waits (at most limit) until the window is
// exposed, paints it now and makes sure the server has drawn it. A failure when the window is
// not shown or did not become exposed in time.
Status PaintAndSync(QWidget& window, std::chrono::milliseconds limit);
