// The keyboard and pointer grabs of a window on X11, with the server's own answer: Qt's pointer
// grab reports success even when another client holds the pointer.
#pragma once

class QWindow;

enum class GrabAnswer {
    Taken,
    HeldElsewhere,  // another client holds it, or froze it
    NotYet,         // the window is not viewable yet
    Impossible,     // not on X11
};

GrabAnswer GrabKeyboard(QWindow& window);
GrabAnswer GrabPointer(QWindow& window);
