// The saver form's rules against a window that records every call: the run and configure paths
// in order, the exit rules, the tick, host mode and the frame pacing.
#include "saver/SaverForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedRandom.h"

namespace {

using Log = std::vector<std::string>;

constexpr double kSurfaceWidth = 9600;  // 640 x 480 pixels at 15 twips
constexpr double kSurfaceHeight = 7200;
// Where the recording window reports the pointer.
constexpr PixelPoint kPointerAtStart{7, 9};

// The field's view of the surface. It keeps its full size even while a test gives the window none,
// so a field left without glyphs shows the form's decision and not a lack of room.
class Screen final : public FieldScreen {
public:
    float WidthTwips() const override { return static_cast<float>(kSurfaceWidth); }
    float HeightTwips() const override { return static_cast<float>(kSurfaceHeight); }
};

class FixedMeasure final : public GlyphMeasure {
public:
    // The size depends on the points alone, whatever the character: 10 points give 150 x 250
    // twips.
    TwipsSize Measure(uint8_t, int16_t points) override {
        return {static_cast<float>(points * 15), static_cast<float>(points * 25)};
    }
};

// Records every call to the window, the event loop and the program's end, in one order.
class RecordingWindow final : public SaverWindow, public SaverLoop, public ProgramEnd {
public:
    // Only references are kept, to log the pointer count and whether the glyphs are placed at the
    // moment of a call. Both objects must outlive the window.
    explicit RecordingWindow(const PointerCounter& pointer, const GlyphField& field)
        : pointer_(pointer), field_(field) {}

    void Show() override { log.push_back(field_.IsSetUp() ? "Show with glyphs" : "Show"); }
    void Hide() override { log.push_back("Hide"); }
    bool SetTopmost() override {
        log.push_back("SetTopmost");
        return topmostTakes;
    }
    // The sizes are kept in twips and reported in the whole pixels they make at the scale.
    SurfaceMetrics Surface() const override {
        return SurfaceMetrics{PixelSize{PixelsX(surfaceWidth), PixelsY(surfaceHeight)}, scale};
    }
    PixelPoint NameCorner() const override {
        if (!nameCorner) return SaverWindow::NameCorner();
        return PixelPoint{PixelsX(nameCorner->first), PixelsY(nameCorner->second)};
    }
    void SetBackColour(int32_t packed) override {
        log.push_back("SetBackColour(" + std::to_string(packed) + ")");
    }
    Status TakeSnapshot() override {
        log.push_back("TakeSnapshot");
        if (snapshots.empty()) return Succeeded();
        const bool ok = snapshots.front();
        snapshots.pop_front();
        return ok ? Succeeded() : Status::Failure("no screen");
    }
    bool WaitUntilShown() override {
        log.push_back("WaitUntilShown");
        return shownOnScreen;
    }
    std::optional<PointerPlace> PointerPosition() const override { return kPointerAtStart; }
    void PointerVisibilityChanged(bool visible) override {
        log.push_back(visible ? "Pointer shown" : "Pointer hidden");
    }
    void StartTimer(int intervalMs) override {
        log.push_back("StartTimer(" + std::to_string(intervalMs) + ")");
    }
    void StopTimer() override { log.push_back("StopTimer"); }
    void ProcessPendingEvents() override {
        log.push_back("Events");
        if (pending) std::exchange(pending, {})();
    }
    void RequestFrame(int delayMs) override {
        log.push_back("RequestFrame(" + std::to_string(delayMs) + ")");
    }
    void PaintFrame() override {
        log.push_back("PaintFrame");
        nowMs += frameCostMs;
    }
    void Repaint() override { log.push_back(field_.IsSetUp() ? "Repaint with glyphs" : "Repaint"); }
    double RefreshRateHz() const override { return refreshHz; }
    double MonotonicMs() const override { return nowMs; }
    void GrabInput() override { log.push_back("GrabInput"); }
    void EndProgram(int status) override {
        log.push_back("EndProgram(" + std::to_string(status) +
                      ") pointer=" + std::to_string(pointer_.Count()));
    }

    Log log;
    double surfaceWidth = kSurfaceWidth;  // 0 while no screen output is active
    double surfaceHeight = kSurfaceHeight;
    bool topmostTakes = true;
    std::deque<bool> snapshots;  // the outcomes of the next snapshots; success when none left
    bool shownOnScreen = true;
    std::function<void()> pending;  // input the next event processing delivers
    double refreshHz = 60;
    double nowMs = 0;
    double frameCostMs = 0;
    std::optional<std::pair<double, double>> nameCorner;  // the surface's corner when none
    PixelScale scale;

private:
    // Cuts off a part of a pixel: 9607 twips at 15 to the pixel are still 640.
    int PixelsX(double twips) const { return static_cast<int>(twips / scale.TwipsPerPixelX()); }
    int PixelsY(double twips) const { return static_cast<int>(twips / scale.TwipsPerPixelY()); }

    const PointerCounter& pointer_;
    const GlyphField& field_;
};

// A whole saver with its surroundings replaced by scripted ones. The order of the members matters:
// field is built on the variables, screen, measure, random and clock above it, window refers to
// pointer and field, and form to all of these. The references and the captured this tie the object
// to its place, so it must not be copied or moved.
struct Saver {
    Variables variables;
    PointerCounter pointer;
    Screen screen;
    FixedMeasure measure;
    ScriptedRandom random;
    ScriptedClock clock;
    Log fieldWarnings;
    GlyphField field{variables, screen,
                     measure,   random,
                     clock,     [this](const std::string& line) { fieldWarnings.push_back(line); }};
    RecordingWindow window{pointer, field};
    Log warnings;
    // The one recording window stands for three partners, the window, the event loop and the
    // program's end, which is why their calls fall into a single log.
    SaverForm form{
        window, window, window, variables, pointer, field, [this](const std::string& line) {
            warnings.push_back(line);
        }};

    // A desktop of 1 makes the form copy the screen as its background; the default of 0 gives the
    // solid back colour. The settings must be in place before the run path reads them.
    explicit Saver(int16_t desktop = 0) {
        variables.SaverSettings = DefaultSettings();
        variables.SaverSettings.NumberOfObjects = 3;
        variables.SaverSettings.DesktopBackground = desktop;
    }
    // Runs the path and forgets what it did.
    void Run() {
        form.RunPath();
        // What a test then finds in the log comes from its own calls alone. Warnings are kept.
        window.log.clear();
    }
};

// Red is the lowest byte of the packed colour, so 128 is red 128 without green or blue.
const std::string kBackColour = "SetBackColour(" + std::to_string(128) + ")";  // dark red
// The whole log of an end: no tick can follow the stopped timer, and the pointer is shown again
// before the program ends, so the count recorded there is back at 0.
const Log kEnd = {"StopTimer", "Pointer shown", "EndProgram(0) pointer=0"};

// Joins the parts in order, so that steps shared by several expectations are written once.
Log Concat(std::initializer_list<Log> parts) {
    Log all;
    for (const Log& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct RunCase {
    const char* name;
    int16_t desktop;
    std::deque<bool> snapshots;
    bool shownOnScreen;
    Log log;
    Log warnings;
};

// Compares the complete log of each background, so an extra, missing or moved call fails the row.
// The glyphs are placed before the last repaint and show in every row.
TEST(SaverForm, RunPathRunsItsStepsInOrder) {
    const Log start = {"SetTopmost", "Pointer hidden", "StartTimer(51)"};
    // The first copy is taken before the window is shown, while the window cannot be in the
    // picture. Input is grabbed at once here, where the solid background grabs it last.
    const Log first = {"TakeSnapshot", "Show", "GrabInput", kBackColour};
    const Log end = {"Repaint with glyphs", "Show with glyphs"};
    // Both warnings carry the reason of the failed copy; they differ in what is left to show, the
    // back colour or the earlier picture.
    const std::string noFirst = "cannot copy the screen: no screen; the back colour shows instead";
    const std::string noSecond = "cannot copy the screen: no screen; keeping the earlier copy";
    const std::vector<RunCase> cases = {
        {"solid back colour",
         0,
         {},
         true,
         Concat({start, {kBackColour, "Repaint with glyphs", "Show with glyphs", "GrabInput"}}),
         {}},
        {"any value but 1 is solid",
         2,
         {},
         true,
         Concat({start, {kBackColour, "Repaint with glyphs", "Show with glyphs", "GrabInput"}}),
         {}},
        {"desktop twice",
         1,
         {},
         true,
         Concat({start, first, {"WaitUntilShown", "TakeSnapshot", "Show"}, end}),
         {}},
        {"no first picture: no second copy",
         1,
         {false},
         true,
         Concat({start, first, {"Show"}, end}),
         {noFirst}},
        {"the second copy fails: the first stays",
         1,
         {true, false},
         true,
         Concat({start, first, {"WaitUntilShown", "TakeSnapshot", "Show"}, end}),
         {noSecond}},
        {"never on the screen: no second copy",
         1,
         {},
         false,
         Concat({start, first, {"WaitUntilShown", "Show"}, end}),
         {}},
    };
    for (const RunCase& c : cases) {
        // A new saver for each row, as log, warnings and pointer count would otherwise carry over.
        Saver saver(c.desktop);
        saver.window.snapshots = c.snapshots;
        saver.window.shownOnScreen = c.shownOnScreen;
        saver.form.RunPath();
        EXPECT_EQ(saver.window.log, c.log) << c.name;
        EXPECT_EQ(saver.warnings, c.warnings) << c.name;
        // One hide takes the count from 0 to -1, so the pointer was hidden exactly once more than
        // shown.
        EXPECT_EQ(saver.pointer.Count(), -1) << c.name;
        EXPECT_EQ(saver.field.Label1().size(), 3u) << c.name;
        const AuthorLabel& label = saver.form.Author();
        EXPECT_TRUE(label.visible) << c.name;
        // The label ends in the surface's bottom right corner: its left is 9600 - 1695 = 7905 and
        // its top 7200 - 255 = 6945.
        EXPECT_EQ(label.left, kSurfaceWidth - 1695) << c.name;
        EXPECT_EQ(label.top, kSurfaceHeight - 255) << c.name;
        EXPECT_EQ(label.width, 1695);
        EXPECT_EQ(label.height, 255);
    }
}

TEST(SaverForm, TheMakersNameStandsInTheCornerTheWindowNames) {
    Saver saver(0);
    saver.window.scale = PixelScale::FromDpi(144, 144);  // 10 twips to the pixel
    // In twips: the window reports 480 x 360 pixels, and the form has to turn them back at 10
    // twips each, not 15, to reach 4800 and 3600.
    saver.window.nameCorner = {4800, 3600};
    saver.form.RunPath();
    EXPECT_EQ(saver.form.Author().left, 4800 - 1695);
    EXPECT_EQ(saver.form.Author().top, 3600 - 255);
    // Follows the window when the surface changes.
    saver.window.nameCorner = {6000, 4000};
    // The corner is asked for again here and not remembered from the run path, so the label moves
    // to 6000 - 1695 = 4305.
    saver.form.SurfaceResized();
    EXPECT_EQ(saver.form.Author().left, 6000 - 1695);
    EXPECT_EQ(saver.form.Author().top, 4000 - 255);
}

TEST(SaverForm, ASnapshotFailureIsSaidOnce) {
    Saver saver(1);
    // The first copy succeeds and the second fails, which gives the single warning counted below.
    saver.window.snapshots = {true, false};
    saver.form.RunPath();
    saver.form.SurfaceResized();
    EXPECT_EQ(saver.warnings.size(), 1u);
}

// The run path stops early when the surface has no size and leaves the rest to SurfaceResized.
// What needs a size, the glyphs and the copies, must wait; what lets the user end the saver must
// not.
TEST(SaverForm, WithoutASurfaceItTakesInputAndWaitsThenCoversTheSurfaceOnceItHasASize) {
    const Log start = {"SetTopmost", "Pointer hidden", "StartTimer(51)"};
    const std::string waiting = "no screen output is active; waiting for one to cover";
    struct Case {
        const char* name;
        double width, height;
    };
    // One side of 0 is enough to count as no surface, so each side is tried alone as well as both.
    for (const Case& c : {Case{"no size", 0, 0}, Case{"no width", 0, kSurfaceHeight},
                          Case{"no height", kSurfaceWidth, 0}}) {
        Saver saver(1);
        saver.window.surfaceWidth = c.width;
        saver.window.surfaceHeight = c.height;
        saver.form.RunPath();
        // Shown and grabbing, so input ends it; nothing placed, copied or ticked yet.
        EXPECT_EQ(saver.window.log, Concat({start, {kBackColour, "Show", "GrabInput"}})) << c.name;
        // Said once, when the waiting starts; the calls below do not repeat it.
        EXPECT_EQ(saver.warnings, Log{waiting}) << c.name;
        EXPECT_TRUE(saver.form.WaitingForSurface()) << c.name;
        EXPECT_FALSE(saver.field.IsSetUp()) << c.name;
        saver.window.log.clear();
        // The timer already runs while waiting, but a tick then does nothing: no events processed,
        // no frame asked for and no tick counted.
        saver.form.Timer1_Timer();
        saver.form.SurfaceResized();  // still no size
        EXPECT_EQ(saver.window.log, Log{}) << c.name;
        EXPECT_EQ(saver.form.TickCount(), 0) << c.name;

        // The output returns: the rest of the run path, input taken once.
        saver.window.surfaceWidth = kSurfaceWidth;
        saver.window.surfaceHeight = kSurfaceHeight;
        // A size at last resumes the run path. SetTopmost, StartTimer and GrabInput are missing
        // from the log because they were done before the wait, and a second grab or timer must not
        // follow.
        saver.form.SurfaceResized();
        EXPECT_EQ(saver.window.log,
                  (Log{"TakeSnapshot", "Show", kBackColour, "WaitUntilShown", "TakeSnapshot",
                       "Show", "Repaint with glyphs", "Show with glyphs"}))
            << c.name;
        EXPECT_FALSE(saver.form.WaitingForSurface()) << c.name;
        EXPECT_EQ(saver.form.Author().left, kSurfaceWidth - 1695) << c.name;
        EXPECT_EQ(saver.form.Author().top, kSurfaceHeight - 255) << c.name;
        // The same call that was ignored while waiting now counts as a tick.
        saver.form.Timer1_Timer();
        EXPECT_EQ(saver.form.TickCount(), 1) << c.name;
        EXPECT_EQ(saver.warnings, Log{waiting}) << c.name;
    }
}

TEST(SaverForm, AKeyEndsASaverStillWaitingForASurface) {
    Saver saver;
    // A width of 0 keeps this saver waiting with its input already grabbed, so the key can reach
    // it.
    saver.window.surfaceWidth = 0;
    saver.Run();
    saver.form.Form_KeyPress();
    EXPECT_EQ(saver.window.log, kEnd);
    saver.window.log.clear();
    saver.window.surfaceWidth = kSurfaceWidth;
    // A size that comes after the end must not restart the run path, or the window would be shown
    // again by an ended program.
    saver.form.SurfaceResized();
    EXPECT_EQ(saver.window.log, Log{}) << "covered after the end";
}

TEST(SaverForm, InputHeldByAnotherProgramIsSaidOnce) {
    Saver saver;
    saver.Run();
    // Repeated reports, as from a grab tried again and again, give one warning and no call to the
    // window.
    saver.form.InputHeldElsewhere();
    saver.form.InputHeldElsewhere();
    EXPECT_EQ(saver.warnings, Log{"another program holds the keyboard or pointer; waiting for it"});
    EXPECT_EQ(saver.window.log, Log{});
}

// The interval is 1001 - OverallSpeed in milliseconds: 950 gives 51, 1 gives 1000. At 1001 and
// above nothing is left and the timer is not started. Each colour part is held within 0 to 255 and
// packed with red lowest: 1, 2, 3 become 0x030201, while -5, 999, 0 become 0x00FF00.
TEST(SaverForm, IntervalAndBackColourFromTheSettings) {
    struct Case {
        int16_t overallSpeed;
        int interval;  // 0: the timer stays off
        int16_t r, g, b;
        int32_t colour;
    };
    for (const Case& c :
         {Case{950, 51, 0, 0, 0, 0}, Case{1, 1000, 1, 2, 3, 0x030201},
          Case{1000, 1, 300, 0, 0, 0x0000FF}, Case{1001, 0, -5, 999, 0, 0x00FF00},
          Case{32767, 0, 0, 0, 256, 0xFF0000}, Case{-32768, 33769, 255, 255, 255, 0xFFFFFF}}) {
        Saver saver;
        saver.variables.SaverSettings.OverallSpeed = c.overallSpeed;
        saver.variables.SaverSettings.RGBColorR = c.r;
        saver.variables.SaverSettings.RGBColorG = c.g;
        saver.variables.SaverSettings.RGBColorB = c.b;
        saver.form.RunPath();
        Log timer;
        // Keeps only the timer entries, so that an empty list proves the timer was not started.
        for (const std::string& entry : saver.window.log) {
            if (entry.rfind("StartTimer", 0) == 0) timer.push_back(entry);
        }
        EXPECT_EQ(timer,
                  c.interval > 0 ? Log{"StartTimer(" + std::to_string(c.interval) + ")"} : Log{})
            << c.overallSpeed;
        EXPECT_EQ(saver.form.BackColour(), c.colour) << c.overallSpeed;
    }
}

// The configure path only hides the window. The pointer stays visible, as the user needs it, and
// nothing is placed or labelled.
TEST(SaverForm, ConfigurePathHidesTheWindow) {
    Saver saver;
    saver.form.ConfigurePath();
    EXPECT_EQ(saver.window.log, (Log{"Hide"}));
    EXPECT_EQ(saver.pointer.Count(), 0);
    EXPECT_FALSE(saver.field.IsSetUp());
    EXPECT_FALSE(saver.form.Author().visible);
}

TEST(SaverForm, AlwaysOnTopReportsWhetherItTook) {
    for (const bool takes : {true, false}) {
        Saver saver;
        saver.window.topmostTakes = takes;
        // Starts at the opposite of the expected answer, so the check passes only if the call
        // wrote it. -1 stands for true and 0 for false.
        int16_t onTop = takes ? 0 : -1;
        SaverForm::AlwaysOnTop(saver.window, onTop);
        EXPECT_EQ(onTop, takes ? -1 : 0);
        // The window is asked even when the value handed in was 0.
        EXPECT_EQ(saver.window.log, Log{"SetTopmost"});
    }
}

// One way of giving input to a running saver: whether it ends the program, and the number of
// movements counted afterwards.
struct ExitCase {
    const char* name;
    std::function<void(SaverForm&)> input;
    bool ends;
    int16_t moves;
};

// n reports, each a pixel further than the one before: however small, each is a movement.
void Moves(SaverForm& form, int n, PointerMover by = PointerMover::Unknown) {
    // The first place differs from kPointerAtStart, so the first report counts too. Each call
    // starts again at x = 100.
    for (int i = 0; i < n; ++i)
        form.Form_MouseMove(PixelPoint{100 + i, 50}, by);
}

// n places the window system puts the pointer on, as monitors shrink one after another: each
// a new place, none where the user's moves go.
void ScreenShrinks(SaverForm& form, int n) {
    for (int i = 0; i < n; ++i)
        form.Form_MouseMove(PixelPoint{2047 - 100 * i, 1535 - 80 * i}, PointerMover::WindowSystem);
}

const std::vector<ExitCase> kExitCases = {
    {"five moves", [](SaverForm& f) { Moves(f, 5); }, false, 5},
    {"the sixth move", [](SaverForm& f) { Moves(f, 6); }, true, 6},
    {"six reports of two places, five movements",
     [](SaverForm& f) {
         for (const PixelPoint at :
              {PixelPoint{1, 1}, PixelPoint{1, 1}, PixelPoint{2, 1}, PixelPoint{2, 1},
               PixelPoint{2, 2}, PixelPoint{3, 2}, PixelPoint{3, 2}, PixelPoint{3, 3}})
             f.Form_MouseMove(at);
     },
     false, 5},
    {"the place it had when shown is no movement",
     [](SaverForm& f) {
         f.Form_MouseMove(kPointerAtStart);
         Moves(f, 5);
     },
     false, 5},
    {"the sixth move of a device", [](SaverForm& f) { Moves(f, 6, PointerMover::Device); }, true,
     6},
    {"moves the window system made, however many", [](SaverForm& f) { ScreenShrinks(f, 20); },
     false, 0},
    {"the sixth move of a device among the window system's",
     [](SaverForm& f) {
         ScreenShrinks(f, 8);
         Moves(f, 3, PointerMover::Device);
         ScreenShrinks(f, 8);
         Moves(f, 3, PointerMover::Device);
     },
     true, 6},
    {"five moves of a device, then the window system's",
     [](SaverForm& f) {
         Moves(f, 5, PointerMover::Device);
         ScreenShrinks(f, 8);
     },
     false, 5},
    {"the window system's place is where the user's next move starts",
     [](SaverForm& f) {
         f.Form_MouseMove(PixelPoint{100, 50}, PointerMover::WindowSystem);
         Moves(f, 5, PointerMover::Device);
     },
     false, 4},
    {"the device back where the window system took it from is a move",
     [](SaverForm& f) {
         for (int i = 0; i < 3; ++i) {
             f.Form_MouseMove(PixelPoint{5, 5}, PointerMover::Device);
             f.Form_MouseMove(PixelPoint{1, 1}, PointerMover::WindowSystem);
         }
     },
     false, 3},
    {"a character key", [](SaverForm& f) { f.Form_KeyPress(); }, true, 0},
    {"a button release", [](SaverForm& f) { f.Form_MouseUp(); }, true, 0},
    {"a close request", [](SaverForm& f) { f.Form_Unload(); }, true, 0},
    {"two unloads",
     [](SaverForm& f) {
         f.Form_Unload();
         f.Form_Unload();
     },
     true, 0},
};

// Every handler once: after the end, none may reach the window.
void EveryHandler(SaverForm& form) {
    form.Timer1_Timer();
    form.Frame();
    form.SurfaceResized();
    form.Form_MouseMove(PixelPoint{1, 1});
    form.Form_KeyPress();
    form.Form_MouseUp();
    form.Form_Unload();
}

TEST(SaverForm, ExitRulesUnloadOnceWithThePointerBalanced) {
    for (const ExitCase& c : kExitCases) {
        Saver saver;
        saver.Run();
        c.input(saver.form);
        EXPECT_EQ(saver.window.log, c.ends ? kEnd : Log{}) << c.name;
        EXPECT_EQ(saver.form.Ended(), c.ends) << c.name;
        EXPECT_EQ(saver.form.MoveCount(), c.moves) << c.name;
        // A saver that goes on has no end to check, and the handlers below would end it.
        if (!c.ends) continue;
        EXPECT_EQ(saver.pointer.Count(), 0) << c.name;
        // Late events can still arrive after the end; the log and the move count must stay as they
        // were.
        EveryHandler(saver.form);
        EXPECT_EQ(saver.window.log, kEnd) << c.name << ": something ran after the end";
        EXPECT_EQ(saver.form.MoveCount(), c.moves) << c.name;
    }
}

// Both modes are set before the run path, which then leaves out SetTopmost, hiding the pointer and
// GrabInput. The window belongs to someone else's screen or desktop there, so input does not end
// it.
TEST(SaverForm, AHostedOrWindowedSaverIgnoresInputLeavesThePointerAndStacking) {
    // Pointers to the two methods let one loop hold both modes to the same expectations.
    const std::pair<const char*, void (SaverForm::*)()> modes[] = {
        {"hosted", &SaverForm::HostMode},
        {"windowed", &SaverForm::WindowedMode},
    };
    for (const auto& [name, mode] : modes) {
        SCOPED_TRACE(name);
        Saver saver;
        (saver.form.*mode)();
        saver.form.RunPath();
        EXPECT_EQ(saver.window.log,
                  (Log{"StartTimer(51)", kBackColour, "Repaint with glyphs", "Show with glyphs"}));
        EXPECT_EQ(saver.pointer.Count(), 0);
        saver.window.log.clear();
        saver.form.Form_KeyPress();
        saver.form.Form_MouseUp();
        // Ten moves are well over the limit of five, yet none is even counted.
        Moves(saver.form, 10);
        EXPECT_EQ(saver.window.log, Log{});
        EXPECT_EQ(saver.form.MoveCount(), 0);
        EXPECT_FALSE(saver.form.Ended());
        // A close request still ends it; the pointer it never hid is left as it was.
        saver.form.Form_Unload();
        // The usual end without "Pointer shown": showing a pointer that was not hidden would push
        // its count to 1.
        EXPECT_EQ(saver.window.log, (Log{"StopTimer", "EndProgram(0) pointer=0"}));
        EXPECT_EQ(saver.pointer.Count(), 0);
    }
}

TEST(SaverForm, ATickProcessesPendingEventsThenMovesThenAsksForAFrame) {
    Saver saver;
    saver.Run();
    // Kept as plain numbers, since the tick changes the glyph in place.
    const float top = saver.field.Label1()[0].top;
    const float left = saver.field.Label1()[0].left;
    // Runs inside the tick, while events are processed, and proves that the tick has not been
    // counted yet.
    saver.window.pending = [&] { EXPECT_EQ(saver.form.TickCount(), 0) << "tick before events"; };
    saver.form.Timer1_Timer();
    // No frame has been painted yet, so there is no period to wait out and the delay is 0.
    EXPECT_EQ(saver.window.log, (Log{"Events", "RequestFrame(0)"}));
    EXPECT_EQ(saver.form.TickCount(), 1);
    EXPECT_TRUE(saver.field.Label1()[0].top != top || saver.field.Label1()[0].left != left);

    // A frame is asked for once until it comes.
    saver.window.log.clear();
    saver.form.Timer1_Timer();
    // The first request is still open, so this tick moves the glyphs and asks for nothing.
    EXPECT_EQ(saver.window.log, Log{"Events"});
    EXPECT_EQ(saver.form.TickCount(), 2);

    // The next frame waits out the refresh period since this one began.
    saver.window.log.clear();
    saver.window.nowMs = 100;
    // The frame begins at 100 ms and closes the open request, so the next tick may ask again.
    saver.form.Frame();
    saver.window.nowMs = 105;
    saver.form.Timer1_Timer();
    // At 60 Hz the period is 16 whole milliseconds; 5 have passed since 100, which leaves 11.
    EXPECT_EQ(saver.window.log, (Log{"PaintFrame", "Events", "RequestFrame(11)"}));
}

TEST(SaverForm, AnExitDuringTheEventsOfATickStopsTheTick) {
    Saver saver;
    saver.Run();
    const std::vector<Glyph> before = saver.field.Label1();
    // The button release ends the saver from within the tick's own event processing, so the tick
    // has to look for the end again before it goes on.
    saver.window.pending = [&] { saver.form.Form_MouseUp(); };
    saver.form.Timer1_Timer();
    EXPECT_EQ(saver.window.log, Concat({{"Events"}, kEnd}));
    EXPECT_EQ(saver.form.TickCount(), 0);
    // The glyphs have not moved, and the log above holds no frame request after the end.
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(saver.field.Label1()[i].top, before[i].top);
        EXPECT_EQ(saver.field.Label1()[i].left, before[i].left);
    }
}

TEST(SaverForm, AFullScreenSaverGivesWayToALockerThatTookOrHoldsTheKeyboard) {
    const std::string took =
        "another program took the keyboard (a screen locker); giving way to it";
    const std::string held =
        "the keyboard never came to the saver (a screen locker holds it); giving way";
    struct Mode {
        const char* name;
        void (SaverForm::*mode)();  // none: full screen
        bool lost;                  // the keyboard left, else it never came
        std::string warning;        // empty: it keeps on
    };
    const Mode modes[] = {
        {"full screen, taken", nullptr, true, took},
        {"full screen, never given", nullptr, false, held},
        {"hosted", &SaverForm::HostMode, true, ""},
        {"windowed", &SaverForm::WindowedMode, false, ""},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        Saver saver;
        if (m.mode != nullptr) (saver.form.*m.mode)();
        saver.Run();
        saver.form.KeyboardAttached(true);
        saver.form.SurfaceMapped();
        if (m.lost) {
            saver.form.KeyboardEntered(1, true);
            saver.form.KeyboardLeft();
        }
        const double wait =
            m.lost ? KeyboardFocus::kRefocusWaitMs : KeyboardFocus::kFirstFocusWaitMs;
        saver.window.nowMs = wait - 1;
        saver.form.Timer1_Timer();
        EXPECT_FALSE(saver.form.Ended());
        // The tick's events are handled first: the keyboard coming back there keeps it.
        saver.window.log.clear();
        saver.window.nowMs = wait;
        saver.form.Timer1_Timer();
        EXPECT_EQ(saver.form.Ended(), !m.warning.empty());
        if (m.warning.empty()) {
            EXPECT_EQ(saver.warnings, Log{});
            continue;
        }
        EXPECT_EQ(saver.window.log, Concat({{"Events"}, kEnd}));
        EXPECT_EQ(saver.warnings, Log{m.warning});
    }
}

TEST(SaverForm, FramesSlowDownWhenTheyCostMoreThanTheirShare) {
    Saver saver;
    // Set before the run path, so the pacing checked below already uses it: 1000 / 240 is 4 whole
    // milliseconds.
    saver.window.refreshHz = 1000;  // clamped to 240 Hz: 4 ms
    saver.Run();
    EXPECT_EQ(saver.form.Pacing().PeriodMs(), 4);
    saver.window.frameCostMs = 10;
    saver.form.Timer1_Timer();
    // The painting costs 10 ms, of which a fifth enters the smoothed cost. Frames may take a share
    // of 0.04 of the time, so the gap grows from 4 ms to 50.
    saver.form.Frame();  // smoothed cost 2 ms: 2 / 0.04 = 50 ms between frames
    saver.window.log.clear();
    saver.form.Timer1_Timer();
    // 10 ms have passed since the frame began.
    EXPECT_EQ(saver.window.log, (Log{"Events", "RequestFrame(40)"}));
}

TEST(SaverForm, WhileEveryMonitorIsOffNeitherTicksNorFramesComeAndTheyResumeWithoutABurst) {
    const std::vector<MonitorPower> off{MonitorPower::Off, MonitorPower::Standby};
    const std::vector<MonitorPower> on{MonitorPower::Off, MonitorPower::On};
    Saver saver;
    saver.Run();
    saver.form.Timer1_Timer();  // a frame asked for, still to come
    saver.window.log.clear();

    saver.form.MonitorPowerReported(off);
    EXPECT_EQ(saver.window.log, Log{"StopTimer"});
    EXPECT_TRUE(saver.form.Asleep());
    const std::vector<Glyph> before = saver.field.Label1();
    // What was already on its way: a queued tick, the frame asked for, another report.
    saver.window.nowMs = 5000;
    saver.form.Timer1_Timer();
    saver.form.Frame();
    saver.form.MonitorPowerReported(off);
    EXPECT_EQ(saver.window.log, Log{"StopTimer"});
    EXPECT_EQ(saver.form.TickCount(), 1);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(saver.field.Label1()[i].top, before[i].top);
        EXPECT_EQ(saver.field.Label1()[i].left, before[i].left);
    }

    // The timer starts again at its interval; its first tick moves once and brings a frame at
    // once, the one frame for however long the screens were off.
    saver.window.log.clear();
    saver.form.MonitorPowerReported(on);
    EXPECT_FALSE(saver.form.Asleep());
    EXPECT_EQ(saver.window.log, Log{"StartTimer(51)"});
    saver.window.log.clear();
    saver.form.Timer1_Timer();
    saver.form.Frame();
    saver.form.Timer1_Timer();
    EXPECT_EQ(saver.window.log,
              (Log{"Events", "RequestFrame(0)", "PaintFrame", "Events", "RequestFrame(16)"}));
    EXPECT_EQ(saver.form.TickCount(), 3);
}

TEST(SaverForm, TheMonitorsPowerLeavesATimerAloneThatNeverRan) {
    const std::vector<MonitorPower> off{MonitorPower::Off};
    const std::vector<MonitorPower> on{MonitorPower::On};
    {
        SCOPED_TRACE("off before the run path: it starts asleep");
        Saver saver;
        saver.form.MonitorPowerReported(off);
        saver.form.RunPath();
        EXPECT_EQ(std::count(saver.window.log.begin(), saver.window.log.end(), "StartTimer(51)"),
                  0);
        saver.window.log.clear();
        saver.form.MonitorPowerReported(on);
        EXPECT_EQ(saver.window.log, Log{"StartTimer(51)"});
    }
    {
        SCOPED_TRACE("an inactive timer");
        Saver saver;
        saver.variables.SaverSettings.OverallSpeed = 1001;  // interval 0
        saver.Run();
        saver.form.MonitorPowerReported(off);
        saver.form.MonitorPowerReported(on);
        EXPECT_EQ(saver.window.log, Log{});
    }
    {
        SCOPED_TRACE("after the end");
        Saver saver;
        saver.Run();
        saver.form.Form_Unload();
        saver.window.log.clear();
        saver.form.MonitorPowerReported(off);
        saver.form.MonitorPowerReported(on);
        EXPECT_EQ(saver.window.log, Log{});
    }
}

}  // namespace
