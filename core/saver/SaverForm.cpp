// The saver form's paths, exit rules, tick and frame pacing.
#include "saver/SaverForm.h"

#include <limits>
#include <utility>

#include "app/PackedColour.h"
#include "app/StartupMode.h"

namespace {

constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;
constexpr int16_t kMovesTolerated = 5;
constexpr int kExitStatus = 0;
// Before the first frame, the last one counts as long past.
constexpr double kLongAgoMs = std::numeric_limits<double>::infinity();

}  // namespace

SaverForm::SaverForm(SaverWindow& window, SaverLoop& loop, ProgramEnd& end, Variables& variables,
                     PointerCounter& pointer, GlyphField& field, WarningSink warn)
    : window_(window),
      loop_(loop),
      end_(end),
      variables_(variables),
      pointer_(pointer),
      field_(field),
      warn_(std::move(warn)) {}

void SaverForm::AlwaysOnTop(SaverWindow& FrmID, int16_t& OnTop) {
    OnTop = FrmID.SetTopmost() ? kTrue : kFalse;
}

void SaverForm::RunPath() {
    const SettingsRecord& s = variables_.SaverSettings;

    // Topmost while still hidden; whether it took is not used. A hosted saver stays inside the
    // host's window, and the host minds the pointer; a saver in its own window is one window
    // among others.
    if (FullScreen()) {
        int16_t onTop = kTrue;
        AlwaysOnTop(window_, onTop);
        pointer_.ShowCursor(false);
        pointerHidden_ = true;
        window_.PointerVisibilityChanged(pointer_.Visible());
    }

    // An interval of 0 or below leaves the timer inactive.
    const int interval = TickInterval(s.OverallSpeed);
    if (interval > 0) {
        tickInterval_ = interval;
        if (!sleep_.Asleep()) loop_.StartTimer(interval);
    }

    // A monitor switched off or unplugged leaves nothing to cover; running unseen would also
    // leave nothing to take input. The window shows and takes input anyway, so input still
    // ends the saver, and covers the surface once it has a size.
    if (SurfaceEmpty()) {
        waitingForSurface_ = true;
        warn_("no screen output is active; waiting for one to cover");
        backColour_ = PackColour(s.RGBColorR, s.RGBColorG, s.RGBColorB);
        window_.SetBackColour(backColour_);
        ShowWindow();
        return;
    }
    CoverSurface();
}

bool SaverForm::SurfaceEmpty() const {
    return window_.Surface().size.Empty();
}

void SaverForm::CoverSurface() {
    const SettingsRecord& s = variables_.SaverSettings;

    // The first copy while the window does not yet cover the surface.
    if (s.DesktopBackground == 1) {
        TakeSnapshot();
        ShowWindow();
    }

    backColour_ = PackColour(s.RGBColorR, s.RGBColorG, s.RGBColorB);
    window_.SetBackColour(backColour_);

    // The second copy shows this window, so it must be on the screen with the first picture;
    // a copy of it unpainted would be black. Failing that the first one stays; with no first
    // picture there is nothing a second copy could add to the back colour.
    if (s.DesktopBackground == 1) {
        if (hasPicture_ && window_.WaitUntilShown()) TakeSnapshot();
        ShowWindow();
    }

    PlaceAuthorLabel();
    authorLabel_.visible = true;

    field_.SetUp();
    pacing_.SetRefreshRate(loop_.RefreshRateHz());

    // What the set-up placed counts as painted by this first full paint.
    window_.Repaint();
    ShowWindow();
}

void SaverForm::ConfigurePath() {
    window_.Hide();
}

void SaverForm::ShowWindow() {
    window_.Show();
    // Input is taken once, when the window first shows; a hosted saver's input is the host's.
    if (FullScreen() && !grabbed_) {
        grabbed_ = true;
        motions_.Start(window_.PointerPosition());
        window_.GrabInput();
    }
}

void SaverForm::TakeSnapshot() {
    const Status taken = window_.TakeSnapshot();
    if (taken) {
        hasPicture_ = true;
        return;
    }
    if (snapshotFailureReported_) return;
    snapshotFailureReported_ = true;
    warn_("cannot copy the screen: " + taken.Reason() + "; " +
          (hasPicture_ ? "keeping the earlier copy" : "the back colour shows instead"));
}

void SaverForm::PlaceAuthorLabel() {
    // Flush in the bottom-right corner the window names, in twips.
    const PixelScale scale = window_.Surface().scale;
    const PixelPoint corner = window_.NameCorner();
    authorLabel_.top = scale.TwipsY(corner.y) - authorLabel_.height;
    authorLabel_.left = scale.TwipsX(corner.x) - authorLabel_.width;
}

void SaverForm::SurfaceResized() {
    if (ended_) return;
    // With no output there is no surface for the keyboard to be on.
    if (SurfaceEmpty()) keyboard_.Uncovered();
    if (waitingForSurface_) {
        if (SurfaceEmpty()) return;
        waitingForSurface_ = false;
        CoverSurface();
        return;
    }
    PlaceAuthorLabel();
    window_.Repaint();
}

void SaverForm::InputHeldElsewhere() {
    if (ended_ || inputWaitReported_) return;
    inputWaitReported_ = true;
    warn_("another program holds the keyboard or pointer; waiting for it");
}

void SaverForm::KeyboardAttached(bool present) {
    keyboard_.Attached(present, loop_.MonotonicMs());
    CheckKeyboard();
}

void SaverForm::SurfaceMapped() {
    keyboard_.Mapped(loop_.MonotonicMs());
    CheckKeyboard();
}

void SaverForm::SurfaceGone(KeyboardFocus::SurfaceId surface) {
    keyboard_.Gone(surface, loop_.MonotonicMs());
}

void SaverForm::KeyboardEntered(KeyboardFocus::SurfaceId surface, bool pointerOnSaver) {
    keyboard_.Entered(surface, pointerOnSaver, loop_.MonotonicMs());
}

void SaverForm::KeyboardLeft() {
    keyboard_.Left(loop_.MonotonicMs());
    CheckKeyboard();
}

void SaverForm::MonitorPowerReported(std::span<const MonitorPower> monitors) {
    if (ended_) return;
    switch (sleep_.Report(monitors)) {
        case DisplaySleep::Change::Same:
            return;
        case DisplaySleep::Change::Sleep:
            // A frame already asked for comes, and paints nothing.
            if (tickInterval_ > 0) loop_.StopTimer();
            return;
        case DisplaySleep::Change::Wake:
            // The last frame is long past, so the next tick's frame is due at once.
            if (tickInterval_ > 0) loop_.StartTimer(tickInterval_);
            return;
    }
}

void SaverForm::CheckKeyboard() {
    // A hosted saver and a window leave the keyboard to others anyway.
    if (!FullScreen() || ended_) return;
    switch (keyboard_.Check(loop_.MonotonicMs())) {
        case KeyboardFocus::Verdict::Keep:
            return;
        case KeyboardFocus::Verdict::Lost:
            warn_("another program took the keyboard (a screen locker); giving way to it");
            break;
        case KeyboardFocus::Verdict::NeverGiven:
            warn_("the keyboard never came to the saver (a screen locker holds it); giving way");
            break;
    }
    Form_Unload();
}

void SaverForm::Form_KeyPress() {
    // The host ends a hosted saver, closing its window ends a windowed one; never input.
    if (!FullScreen()) return;
    Form_Unload();
}

void SaverForm::Form_MouseMove(PointerPlace at, PointerMover by) {
    if (!FullScreen() || ended_) return;
    if (!motions_.IsMotion(at, by)) return;
    ++moveCount_;
    if (moveCount_ > kMovesTolerated) Form_Unload();
}

void SaverForm::Form_MouseUp() {
    if (!FullScreen()) return;
    Form_Unload();
}

void SaverForm::Form_Unload() {
    if (ended_) return;
    ended_ = true;
    loop_.StopTimer();
    // Balances the run path's one hide; a pointer never hidden is left alone.
    if (pointerHidden_) {
        pointerHidden_ = false;
        pointer_.ShowCursor(true);
        window_.PointerVisibilityChanged(pointer_.Visible());
    }
    end_.EndProgram(kExitStatus);
}

void SaverForm::Timer1_Timer() {
    // No glyphs move before there is a surface to place them on, nor while no monitor shows
    // them (a tick the timer had already queued).
    if (ended_ || waitingForSurface_ || sleep_.Asleep()) return;
    // Pending input first, so an exit rule ends the saver before another hop.
    loop_.ProcessPendingEvents();
    CheckKeyboard();
    if (ended_) return;
    field_.Tick();
    ++ticks_;
    RequestFrame();
}

void SaverForm::RequestFrame() {
    // Frames follow the ticks but no faster than the pacing allows; one is asked for at a time.
    if (framePending_) return;
    framePending_ = true;
    const double since = framedBefore_ ? loop_.MonotonicMs() - lastFrameMs_ : kLongAgoMs;
    loop_.RequestFrame(pacing_.DelayMs(since));
}

void SaverForm::Frame() {
    if (ended_) return;
    framePending_ = false;
    if (sleep_.Asleep()) return;
    const double start = loop_.MonotonicMs();
    window_.PaintFrame();
    lastFrameMs_ = start;
    framedBefore_ = true;
    pacing_.FrameTook(loop_.MonotonicMs() - start);
}
