// The thumb drags of the dialog's scroll bars, taken from the system's bar control and run by the
// drag rule, so every value of a bar's range is within a drag's reach however short the bar. The
// bar's window is told as by the system's own drag: SB_THUMBTRACK while the thumb moves,
// SB_THUMBPOSITION with the value where it is let go, then SB_ENDSCROLL. Arrows, trough and keys
// stay the system's.
#pragma once

#include <windows.h>

#include <optional>

#include "settings/ThumbDrag.h"
#include "win32/settings/DialogControls.h"

class DialogScrollBars {
public:
    DialogScrollBars() = default;
    DialogScrollBars(const DialogScrollBars&) = delete;
    DialogScrollBars& operator=(const DialogScrollBars&) = delete;

    // Takes over the thumb of every scroll bar of the table; the bars must outlive nothing of
    // this object but their own messages, which end with them.
    void Attach(const DialogControls& controls);

private:
    struct Drag {
        HWND bar;
        ThumbDrag rule;
        int pressX;
        int startValue;
        int value;
    };

    static LRESULT CALLBACK BarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR id, DWORD_PTR self);
    LRESULT Handle(HWND bar, UINT message, WPARAM wParam, LPARAM lParam);
    // True when the press was on the thumb, which is now dragged.
    bool Press(HWND bar, int x, int y);
    void Move(int x);
    // Let go: the value where the thumb is, told to the bar's window; cancelled (the capture
    // taken away): back where it started.
    void End(bool keep);
    void Tell(HWND bar, int request, int value) const;

    std::optional<Drag> drag_;
};
