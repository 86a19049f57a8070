// The start-up sequence over recording parts: the settings are read first in every mode, preview
// makes no window, the run path covers the surface, the configure path hides the saver window
// before the dialog opens, a part that cannot be made ends the program with one line, and values
// given for the run lie over the loaded ones.
#include "startup/Startup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ScriptedRandom.h"
#include "saver/SaverForm.h"

namespace {

using Log = std::vector<std::string>;

class LoggedStore final : public TextStore {
public:
    explicit LoggedStore(Log& log) : log_(log) {}
    std::optional<std::string> Read(std::string_view key) override {
        log_.push_back("Read " + std::string(key));
        if (key == "OverallSpeed") return "900";
        return std::nullopt;
    }
    void Write(std::string_view key, std::string_view) override {
        log_.push_back("Write " + std::string(key));
    }
    Status Commit() override {
        log_.push_back("Commit");
        return Succeeded();
    }
    std::string Location() const override { return "memory"; }

private:
    Log& log_;
};

class Screen final : public FieldScreen {
public:
    // 9600 by 7200 twips matches the 640 by 480 pixels of Window::Surface at 15 twips per pixel.
    float WidthTwips() const override { return 9600; }
    float HeightTwips() const override { return 7200; }
};

class SquareMeasure final : public GlyphMeasure {
public:
    TwipsSize Measure(uint8_t, int16_t) override { return {150, 150}; }
};

// The saver window, its loop and the program's end, logging the calls the sequence causes.
class Window final : public SaverWindow, public SaverLoop, public ProgramEnd {
public:
    // Only Show, Hide and StartTimer write to the log. The remaining overrides stay silent, so
    // calls to them do not disturb the exact log comparison.
    explicit Window(Log& log) : log_(log) {}
    void Show() override { log_.push_back("Show"); }
    void Hide() override { log_.push_back("Hide"); }
    bool SetTopmost() override { return true; }
    SurfaceMetrics Surface() const override { return SurfaceMetrics{PixelSize{640, 480}, {}}; }
    void SetBackColour(int32_t) override {}
    Status TakeSnapshot() override { return Succeeded(); }
    bool WaitUntilShown() override { return true; }
    void PointerVisibilityChanged(bool) override {}
    void GrabInput() override {}
    void PaintFrame() override {}
    void Repaint() override {}
    void StartTimer(int intervalMs) override {
        // The interval is part of the entry, so the comparison checks the speed that was used as
        // well as the call.
        log_.push_back("StartTimer(" + std::to_string(intervalMs) + ")");
    }
    void StopTimer() override {}
    void RequestFrame(int) override {}
    void ProcessPendingEvents() override {}
    double MonotonicMs() const override { return 0; }
    double RefreshRateHz() const override { return 60; }
    void EndProgram(int) override {}

private:
    Log& log_;
};

class Parts final : public StartupParts {
public:
    TextStore& Store() override { return store; }
    Outcome<SaverForm*> OpenSaverWindow(Mode mode, Variables& variables) override {
        // Logged before the failure check, so a refused attempt still leaves its entry.
        log.push_back(mode == Mode::Run ? "OpenSaverWindow run" : "OpenSaverWindow configure");
        if (!windowCanBeMade) return Outcome<SaverForm*>::Failure("no display; not starting");
        // The field must exist before the form, which is given *field on the next line.
        field.emplace(variables, screen, measure, random, clock, [](const std::string&) {});
        // The one Window object fills all three interface parameters. The form's warnings go into
        // the same log, so an unexpected one breaks the comparison.
        form.emplace(window, window, window, variables, pointer, *field,
                     [this](const std::string& line) { log.push_back("warn " + line); });
        // The pointer refers to the object inside the optional. Parts keeps ownership, and the
        // pointer is valid only while Parts lives and form is not emplaced again.
        return &*form;
    }
    Status OpenSettingsDialog(Variables& variables) override {
        // Recording the speed here shows that the settings were already loaded when the dialog was
        // asked for.
        log.push_back("OpenSettingsDialog OverallSpeed=" +
                      std::to_string(variables.SaverSettings.OverallSpeed));
        if (!dialogCanBeMade) return Status::Failure("the settings dialog could not be made");
        return Succeeded();
    }
    int RunEvents() override {
        log.push_back("RunEvents");
        // 7 differs from both 0 and 1, so a status of 7 can only have been passed on from here.
        return 7;
    }

    // Declared ahead of store and window, which hold references to it: members are built in this
    // order and destroyed in reverse, so the log outlives both.
    Log log;
    bool windowCanBeMade = true;
    bool dialogCanBeMade = true;
    LoggedStore store{log};
    Window window{log};
    Screen screen;
    SquareMeasure measure;
    ScriptedRandom random;
    ScriptedClock clock;
    PointerCounter pointer;
    std::optional<GlyphField> field;
    // Declared after field, window and pointer, so the form is destroyed before the objects it was
    // given.
    std::optional<SaverForm> form;
};

// Builds the expected read entries from kSettingKeys, so they follow that table if a key is added
// or moved.
Log Reads() {
    Log reads;
    for (const SettingKey& key : kSettingKeys)
        reads.push_back("Read " + std::string(key.name));
    return reads;
}

// first is taken by value, so the caller's log is left unchanged.
Log Then(Log first, const Log& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

}  // namespace

TEST(Startup, EachModeReadsTheSettingsFirstThenTakesItsPath) {
    struct Case {
        Mode mode;
        Log after;
        int status;
    };
    // The timer entry follows from the stored speed: 1001 - 900 = 101. With the default of 950 it
    // would read 51. Preview expects nothing after the reads and status 0, because no events are
    // run.
    const Case cases[] = {
        {Mode::Preview, {}, 0},
        {Mode::Run, {"OpenSaverWindow run", "StartTimer(101)", "Show", "RunEvents"}, 7},
        {Mode::Configure,
         {"OpenSaverWindow configure", "Hide", "OpenSettingsDialog OverallSpeed=900", "RunEvents"},
         7},
    };
    for (const Case& c : cases) {
        // Fresh parts in each round, so entries from one mode do not carry over into the next.
        Parts parts;
        Variables variables;
        Log warnings;
        const int status = StartUp(c.mode, parts, variables,
                                   [&](const std::string& line) { warnings.push_back(line); });
        // The whole log is compared, so an extra or misplaced call fails as surely as a missing
        // one. The mode is cast to a number for the failure message.
        EXPECT_EQ(parts.log, Then(Reads(), c.after)) << static_cast<int>(c.mode);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(warnings, Log{});
        EXPECT_EQ(variables.SaverSettings.OverallSpeed, 900) << "loaded in every mode";
    }
}

TEST(Startup, APartThatCannotBeMadeEndsTheProgramWithItsLine) {
    {
        Parts parts;
        parts.windowCanBeMade = false;
        Variables variables;
        Log warnings;
        EXPECT_EQ(StartUp(Mode::Run, parts, variables,
                          [&](const std::string& line) { warnings.push_back(line); }),
                  1);
        // The failure text must arrive unchanged and once, through the warning callback, with
        // status 1.
        EXPECT_EQ(warnings, Log{"no display; not starting"});
        // With the open call as the last entry, neither the timer nor Show nor RunEvents can have
        // followed it.
        EXPECT_EQ(parts.log.back(), "OpenSaverWindow run") << "no events are run";
    }
    {
        Parts parts;
        // Here the window is made and only the dialog fails, so the failure comes at a later step
        // than in the block above, yet the status is again 1.
        parts.dialogCanBeMade = false;
        Variables variables;
        Log warnings;
        EXPECT_EQ(StartUp(Mode::Configure, parts, variables,
                          [&](const std::string& line) { warnings.push_back(line); }),
                  1);
        EXPECT_EQ(warnings, Log{"the settings dialog could not be made"});
    }
}

// Values given for the run lie over the loaded ones, the last given winning, and reach no store.
TEST(Startup, GivenValuesLieOverTheLoadedSettingsAndAreNotStored) {
    Parts parts;
    Variables variables;
    const SettingValues given = {{&SettingsRecord::OverallSpeed, 1000},
                                 {&SettingsRecord::NumberOfObjects, 3},
                                 {&SettingsRecord::OverallSpeed, 991}};
    EXPECT_EQ(StartUp(
                  Mode::Run, parts, variables, [](const std::string&) {}, given),
              7);
    EXPECT_EQ(parts.log,
              Then(Reads(), {"OpenSaverWindow run", "StartTimer(10)", "Show", "RunEvents"}));
    EXPECT_EQ(variables.SaverSettings.NumberOfObjects, 3);
}
