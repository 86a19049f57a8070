// The scroll bars' thumb drags.
#include "win32/settings/DialogScrollBars.h"

#include <commctrl.h>
#include <windowsx.h>

#include "settings/SettingsControls.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;

// Where the bar's thumb lies, by the system's own measure of the bar.
struct ThumbPlace {
    int barLeft;  // the bar's left edge on the screen
    int left;     // the thumb, in pixels from that edge
    int right;    // just past the thumb
};

std::optional<ThumbPlace> ThumbOf(HWND bar) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    if (!GetScrollBarInfo(bar, OBJID_CLIENT, &info)) return std::nullopt;
    // No thumb on a bar too short for it, or on one turned off.
    if ((info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE)) != 0 ||
        info.xyThumbBottom <= info.xyThumbTop) {
        return std::nullopt;
    }
    return ThumbPlace{info.rcScrollBar.left, info.xyThumbTop, info.xyThumbBottom};
}

int Position(HWND bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    GetScrollInfo(bar, SB_CTL, &info);
    return info.nPos;
}

ScrollRange RangeOf(HWND bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    GetScrollInfo(bar, SB_CTL, &info);
    return ScrollRange{static_cast<int16_t>(info.nMin), static_cast<int16_t>(info.nMax)};
}

// How far the thumb travels from one end of the range to the other: where the system puts it
// at each end, asked without a redraw, the bar then back at its value.
int Travel(HWND bar, ScrollRange range, int value) {
    const auto leftAt = [bar](int v) {
        SetScrollPos(bar, SB_CTL, v, FALSE);
        const std::optional<ThumbPlace> thumb = ThumbOf(bar);
        return thumb ? thumb->left : 0;
    };
    const int travel = leftAt(range.maximum) - leftAt(range.minimum);
    SetScrollPos(bar, SB_CTL, value, FALSE);
    return travel;
}

}  // namespace

void DialogScrollBars::Attach(const DialogControls& controls) {
    for (const ControlEntry& entry : kSettingsControls) {
        if (entry.kind != ControlKind::ScrollBar) continue;
        if (const HWND bar = controls.Control(entry.id)) {
            SetWindowSubclass(bar, BarProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
        }
    }
}

LRESULT CALLBACK DialogScrollBars::BarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR /*id*/, DWORD_PTR self) {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(bar, BarProc, kSubclassId);
        return DefSubclassProc(bar, message, wParam, lParam);
    }
    return reinterpret_cast<DialogScrollBars*>(self)->Handle(bar, message, wParam, lParam);
}

LRESULT DialogScrollBars::Handle(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool dragging = drag_ && drag_->bar == bar;
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!dragging && Press(bar, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) return 0;
            break;
        case WM_MOUSEMOVE:
            if (dragging) {
                Move(GET_X_LPARAM(lParam));
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            if (dragging) {
                End(true);
                return 0;
            }
            break;
        case WM_CAPTURECHANGED:
            if (dragging) End(false);
            break;
        case WM_KEYDOWN:
        case WM_KEYUP:
            // The thumb in the hand is not moved by keys as well.
            if (dragging) return 0;
            break;
        default:
            break;
    }
    return DefSubclassProc(bar, message, wParam, lParam);
}

bool DialogScrollBars::Press(HWND bar, int x, int y) {
    const std::optional<ThumbPlace> thumb = ThumbOf(bar);
    if (!thumb) return false;
    // The thumb's place is measured from the bar's edge on the screen, the press in its client
    // area.
    POINT at{x, y};
    ClientToScreen(bar, &at);
    const int along = at.x - thumb->barLeft;
    if (along < thumb->left || along >= thumb->right) return false;

    // As the system's bar: a press on a bar that takes the focus gives it the focus.
    if ((GetWindowLongW(bar, GWL_STYLE) & WS_TABSTOP) != 0 && GetFocus() != bar) SetFocus(bar);
    const int value = Position(bar);
    const ScrollRange range = RangeOf(bar);
    drag_ = Drag{bar, ThumbDrag(range, value, Travel(bar, range, value)), x, value, value};
    SetCapture(bar);
    return true;
}

void DialogScrollBars::Move(int x) {
    const int value = drag_->rule.ValueAt(x - drag_->pressX);
    if (value == drag_->value) return;
    drag_->value = value;
    SetScrollPos(drag_->bar, SB_CTL, value, TRUE);
    Tell(drag_->bar, SB_THUMBTRACK, value);
}

void DialogScrollBars::End(bool keep) {
    const Drag ended = *drag_;
    // Gone before the capture is, so the capture's end is no second end.
    drag_.reset();
    if (GetCapture() == ended.bar) ReleaseCapture();
    if (keep) {
        Tell(ended.bar, SB_THUMBPOSITION, ended.value);
    } else {
        SetScrollPos(ended.bar, SB_CTL, ended.startValue, TRUE);
    }
    Tell(ended.bar, SB_ENDSCROLL, keep ? ended.value : ended.startValue);
}

void DialogScrollBars::Tell(HWND bar, int request, int value) const {
    SendMessageW(GetParent(bar), WM_HSCROLL,
                 MAKEWPARAM(static_cast<WORD>(request), static_cast<WORD>(value)),
                 reinterpret_cast<LPARAM>(bar));
}
