// The settings dialog's behaviour without any toolkit: a recording window and an in-memory
// store show what each event does, in which order, and what OK writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/DecimalText.h"
#include "app/PackedColour.h"
#include "settings/SettingsForm.h"

namespace {

using Lines = std::vector<std::string>;

// Records every request in order; a refreshed control is logged with the state it shows.
class RecordingWindow : public SettingsWindow, public ProgramEnd {
public:
    // Must be set before the form refreshes a control, because Shown reads the state through it.
    // Dialog does this in its constructor.
    const SettingsForm* form = nullptr;
    Lines log;

    void ShowApplicationIcon(ControlId picture) override {
        log.push_back("icon " + std::string(Entry(picture).name));
    }
    void ControlChanged(ControlId id) override { log.push_back(Shown(id)); }
    void ShowSaveFailed(const std::string& location) override {
        log.push_back("save failed: " + location);
    }
    void ShowStoreUnreadable(const std::string& notice) override {
        log.push_back("unreadable: " + notice);
    }
    void AskToReplaceStore(const std::string& question) override {
        log.push_back("ask: " + question);
    }
    void EndProgram(int status) override {
        log.push_back(status == 0 ? "end" : "end " + std::to_string(status));
    }
    void NotificationRaised(ControlId id) override {
        log.push_back("raised " + std::string(Entry(id).name));
    }

    std::string Shown(ControlId id) const {
        const std::string name(Entry(id).name);
        switch (Entry(id).kind) {
            case ControlKind::ScrollBar:
                return name + "=" + std::to_string(form->BarValue(id));
            case ControlKind::TextBox:
                return name + "=" + form->BoxText(id);
            case ControlKind::CheckBox:
                return name + "=" + (form->Checked() ? "1" : "0");
            case ControlKind::DropDownList:
                // Selection and list length together tell a filled list from a chosen entry:
                // "-1/17" means seventeen entries with none selected, "0/17" the first one
                // selected.
                return name + "=" + std::to_string(form->TintIndex()) + "/" +
                       std::to_string(form->TintEntries().size());
            case ControlKind::PictureBox: {
                // Red sits in the lowest byte, then green, then blue, so a packed 128 reads back
                // as "128,0,0".
                const int32_t c = form->BackColour(id);
                return name + "=" + std::to_string(c & 0xFF) + "," +
                       std::to_string((c >> 8) & 0xFF) + "," + std::to_string((c >> 16) & 0xFF);
            }
            default:
                return name;
        }
    }
};

class MemoryStore : public TextStore {
public:
    std::map<std::string, std::string, std::less<>> values;
    std::vector<std::pair<std::string, std::string>> writes;
    bool commitSucceeds = true;
    std::string readFailure;

    std::optional<std::string> Read(std::string_view key) override {
        const auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void Write(std::string_view key, std::string_view text) override {
        writes.emplace_back(key, text);
        values[std::string(key)] = std::string(text);
    }
    Status Commit() override {
        // A store that says nothing of why, so the form's own line stands alone.
        return commitSucceeds ? Succeeded() : Status::Failure("");
    }
    std::string Location() const override { return "/tmp/home/.config/Glimtuck/Glimtuck.ini"; }
    std::string ReadFailure() override { return readFailure; }
};

// Differs from the colours the tests pick or store, so a swatch that still shows it has not been
// painted yet.
constexpr int32_t kToolkitBackColour = 0xF0F0F0;

// Starts from the defaults, so a case states just the fields that matter to it.
SettingsRecord With(std::function<void(SettingsRecord&)> change) {
    SettingsRecord record = DefaultSettings();
    change(record);
    return record;
}

// One open dialog over a record, a store and a recording window.
struct Dialog {
    // The form already exists when this body runs, so the record reaches it through the shared
    // variables and is first shown by Form_Load, not by the form's constructor.
    explicit Dialog(const SettingsRecord& record = DefaultSettings()) {
        variables.SaverSettings = record;
        window.form = &form;
    }
    // Drops what loading logged, so that later checks see just the events they cause. Tests about
    // loading itself call Form_Load directly.
    void Load() {
        form.Form_Load();
        window.log.clear();
    }
    // The nine texts OK wrote, in the order written.
    Lines Written() const {
        Lines lines;
        for (const auto& [key, text] : store.writes)
            lines.push_back(key + "=" + text);
        return lines;
    }

    Variables variables;
    MemoryStore store;
    RecordingWindow window;
    Lines warnings;
    // Declared last because it is built from the members above, which must exist before it and
    // outlive it. The window is passed twice, once for display and once for ending the program.
    // The callback captures this dialog, so a Dialog must not be copied or moved.
    SettingsForm form{variables,
                      store,
                      window,
                      window,
                      [this](const std::string& line) { warnings.push_back(line); },
                      kToolkitBackColour};
};

// "key=text" lines in store order.
Lines StoreTexts(const std::vector<std::string>& values) {
    // Values are matched to keys by position alone, so a case has to list them in the order of
    // kSettingKeys and must not give more values than there are keys.
    Lines lines;
    for (std::size_t i = 0; i < values.size(); ++i)
        lines.push_back(std::string(kSettingKeys[i].name) + "=" + values[i]);
    return lines;
}

// In store order these are background check, tint, jump speed, overall speed, object size, number
// of objects, then red, green and blue. The order differs from that of the bars on the form.
const Lines kDefaultTexts = StoreTexts({"0", "0", "20", "950", "30", "100", "128", "0", "0"});

}  // namespace

// Covers the state before Form_Load. It matters for loading, because notifications are raised on
// change: a bar that starts at 1 stays silent when the stored value is also 1.
TEST(SettingsForm, StartsInTheInitialControlStates) {
    Dialog d;
    EXPECT_FALSE(d.form.Checked());
    EXPECT_TRUE(d.form.TintEntries().empty());
    EXPECT_EQ(d.form.TintIndex(), -1);
    for (ControlId bar :
         {ControlId::HScroll1, ControlId::HScroll2, ControlId::HScroll3, ControlId::HScroll4}) {
        EXPECT_EQ(d.form.BarValue(bar), 1);
    }
    EXPECT_EQ(d.form.BoxText(ControlId::txtNumberOfObjects), "");
    EXPECT_EQ(d.form.BackColour(ControlId::CurrentColorPicture), kToolkitBackColour);
    EXPECT_EQ(d.form.BackColour(ControlId::NewColorPicture), kToolkitBackColour);
    EXPECT_TRUE(d.window.log.empty());
}

TEST(SettingsForm, LoadSetsTheIconFillsTheListThenShowsSettingsStepByStepWithNestedMirrors) {
    Dialog d;
    d.form.Form_Load();
    // A bar takes four entries: the box is filled, the bar moves, its notification is raised, and
    // the handler writes the box again before the next control is touched. The check box and the
    // list appear without a notification, as the box was already unchecked and choosing a tint
    // raises none. The list shows up twice, first filled with nothing selected and then with entry
    // 0 chosen.
    const Lines expected{
        "icon Picture1",
        "cmbObjectTint=-1/17",
        "CurrentColorPicture=128,0,0",
        "DesktopBackgroundCheck=0",
        "cmbObjectTint=0/17",
        "txtNumberOfObjects=100",
        "HScroll1=100",
        "raised HScroll1",
        "txtNumberOfObjects=100",
        "txtObjectSize=30",
        "HScroll2=30",
        "raised HScroll2",
        "txtObjectSize=30",
        "txtJumpSpeed=20",
        "HScroll3=20",
        "raised HScroll3",
        "txtJumpSpeed=20",
        "txtOverallSpeed=950",
        "HScroll4=950",
        "raised HScroll4",
        "txtOverallSpeed=950",
    };
    EXPECT_EQ(d.window.log, expected);
    // Sizes must agree before the loop and the index 16 below are valid.
    ASSERT_EQ(d.form.TintEntries().size(), kTintNames.size());
    for (std::size_t i = 0; i < kTintNames.size(); ++i)
        EXPECT_EQ(d.form.TintEntries()[i], kTintNames[i]) << i;
    EXPECT_EQ(d.form.TintEntries()[16], "White");
    // Loading fires the handlers of the bars, yet the record must come out unchanged.
    EXPECT_EQ(d.variables.SaverSettings, DefaultSettings());
}

TEST(SettingsForm, ShowSettingsRaisesANotificationOnlyWhereAValueChanges) {
    struct Case {
        const char* what;
        SettingsRecord stored;
        Lines raised;  // the notifications, in order
        bool checked;
        int tint;
        std::vector<std::string> boxes;  // objects, size, jump, speed
        // The record's value after loading, which can differ from the stored one: a stored 7
        // becomes 0.
        int16_t heldDesktopBackground;
        int32_t swatch = PackColour(128, 0, 0);
    };
    // Bars start at 1, which explains the gaps in the expected notifications. In the hand-edited
    // case 500 objects stop at 200 and speed 32767 at 1000, so those bars move and raise. Size 0
    // and jump speed -5 both end at 1, where their bars already stand, so they stay silent. Colour
    // parts are limited to 0 to 255 for the swatch alone.
    const Case cases[] = {
        {"ones raise no bar notification",
         With([](SettingsRecord& r) {
             r.NumberOfObjects = r.ObjectSize = r.JumpSpeed = r.OverallSpeed = 1;
         }),
         {},
         false,
         0,
         {"1", "1", "1", "1"},
         0},
        {"upper ends and a checked box",
         With([](SettingsRecord& r) {
             r.NumberOfObjects = 200;
             r.ObjectSize = r.JumpSpeed = 40;
             r.OverallSpeed = 1000;
             r.DesktopBackground = 1;
             r.ObjectTint = 16;
         }),
         {"raised DesktopBackgroundCheck", "raised HScroll1", "raised HScroll2", "raised HScroll3",
          "raised HScroll4"},
         true,
         16,
         {"200", "40", "40", "1000"},
         1},
        {"hand-edited values show at the nearer end",
         With([](SettingsRecord& r) {
             r.NumberOfObjects = 500;
             r.ObjectSize = 0;
             r.JumpSpeed = -5;
             r.OverallSpeed = 32767;
             r.DesktopBackground = 7;
             r.ObjectTint = 99;
             r.RGBColorR = 300;
             r.RGBColorG = 255;
             r.RGBColorB = -4;
         }),
         {"raised DesktopBackgroundCheck", "raised HScroll1", "raised HScroll4"},
         false,
         16,
         {"200", "1", "1", "1000"},
         0,
         PackColour(255, 255, 0)},
        {"a negative tint selects the first entry",
         With([](SettingsRecord& r) { r.ObjectTint = -3; }),
         {"raised HScroll1", "raised HScroll2", "raised HScroll3", "raised HScroll4"},
         false,
         0,
         {"100", "30", "20", "950"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog d(c.stored);
        d.form.Form_Load();
        Lines raised;
        // A match at position 0 is a prefix test, which keeps the notifications and skips the
        // plain refreshes.
        for (const std::string& line : d.window.log)
            if (line.rfind("raised ", 0) == 0) raised.push_back(line);
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(d.form.Checked(), c.checked);
        EXPECT_EQ(d.variables.SaverSettings.DesktopBackground, c.heldDesktopBackground);
        EXPECT_EQ(d.form.TintIndex(), c.tint);
        EXPECT_EQ(d.form.BackColour(ControlId::CurrentColorPicture), c.swatch);
        // The two arrays and the case's boxes run in parallel, so index i names a box, its bar and
        // the text both must show.
        const ControlId boxes[] = {ControlId::txtNumberOfObjects, ControlId::txtObjectSize,
                                   ControlId::txtJumpSpeed, ControlId::txtOverallSpeed};
        const ControlId bars[] = {ControlId::HScroll1, ControlId::HScroll2, ControlId::HScroll3,
                                  ControlId::HScroll4};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(d.form.BoxText(boxes[i]), c.boxes[i]) << i;
            EXPECT_EQ(DecimalText(d.form.BarValue(bars[i])), c.boxes[i]) << i;
        }
        // Apart from a DesktopBackground outside 0 and 1, the record is left as it was.
        SettingsRecord expected = c.stored;
        // Limiting is for display: an out-of-range tint, size or colour stays in the record as
        // stored, and the background check is the one field allowed to change.
        expected.DesktopBackground = c.heldDesktopBackground;
        EXPECT_EQ(d.variables.SaverSettings, expected);
    }
}

// The icon, the filled list and the swatch take the first three log entries. The click must come
// directly after the box and before the tint, which shows that it runs nested in that step and is
// not put off until loading is done.
TEST(SettingsForm, TheCheckBoxClickRunsInsideTheStepThatSetsTheBox) {
    Dialog d(With([](SettingsRecord& r) { r.DesktopBackground = 1; }));
    d.form.Form_Load();
    const Lines& log = d.window.log;
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[3], "DesktopBackgroundCheck=1");
    EXPECT_EQ(log[4], "raised DesktopBackgroundCheck");
    EXPECT_EQ(log[5], "cmbObjectTint=0/17");
}

TEST(SettingsForm, EachBarMirrorsIntoItsOwnBoxAndStopsAtItsEnds) {
    struct Case {
        ControlId bar, box;
        int moveTo;
        std::string shown;
    };
    // Targets beyond an end stop there: 900 objects become 200, and jump speed -4 becomes 1.
    const Case cases[] = {
        {ControlId::HScroll1, ControlId::txtNumberOfObjects, 150, "150"},
        {ControlId::HScroll1, ControlId::txtNumberOfObjects, 900, "200"},
        {ControlId::HScroll2, ControlId::txtObjectSize, 35, "35"},
        {ControlId::HScroll3, ControlId::txtJumpSpeed, -4, "1"},
        {ControlId::HScroll4, ControlId::txtOverallSpeed, 1000, "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Entry(c.bar).name);
        Dialog d;
        d.Load();
        d.form.UserScrolled(c.bar, c.moveTo);
        const std::string bar(Entry(c.bar).name), box(Entry(c.box).name);
        // The bar refreshes first, then its event runs, and the box follows from inside that
        // event.
        EXPECT_EQ(d.window.log, (Lines{bar + "=" + c.shown, "raised " + bar, box + "=" + c.shown}));
        EXPECT_EQ(d.form.BoxText(c.box), c.shown);
        EXPECT_EQ(d.variables.SaverSettings, DefaultSettings());  // the mirrors keep off it
        // The same value again is no change: nothing is raised.
        d.window.log.clear();
        // Repeats the limited value, not the requested one, so the case that asked for 900 sends
        // 200 here. The bar is still refreshed, but without an event the box is not written again.
        d.form.UserScrolled(c.bar, std::stoi(c.shown));
        EXPECT_EQ(d.window.log, Lines{bar + "=" + c.shown});
    }
}

// Arrow keys move by 1 and page keys by 10. Two page steps and one arrow take the overall speed
// from 950 to 971, while six page steps would reach 1010 and stop at 1000. At an end, further keys
// leave the value alone, as with Home followed by Left and PageUp.
TEST(SettingsForm, BarKeysStepByTheTableAndStopAtTheEnds) {
    struct Case {
        ControlId bar;
        std::vector<BarKey> keys;
        std::string shown;
    };
    // From the defaults: 100 objects, size 30, overall speed 950.
    const Case cases[] = {
        {ControlId::HScroll1, {BarKey::Right}, "101"},
        {ControlId::HScroll1, {BarKey::Down, BarKey::Down}, "102"},
        {ControlId::HScroll1, {BarKey::Left}, "99"},
        {ControlId::HScroll1, {BarKey::Up, BarKey::Left}, "98"},
        {ControlId::HScroll1, {BarKey::PageDown}, "110"},
        {ControlId::HScroll1, {BarKey::PageUp, BarKey::PageUp}, "80"},
        {ControlId::HScroll1, {BarKey::Home}, "1"},
        {ControlId::HScroll1, {BarKey::End}, "200"},
        {ControlId::HScroll1, {BarKey::End, BarKey::PageDown, BarKey::Right}, "200"},
        {ControlId::HScroll2, {BarKey::Home, BarKey::Left, BarKey::PageUp}, "1"},
        {ControlId::HScroll4, {BarKey::PageDown, BarKey::PageDown, BarKey::Right}, "971"},
        {ControlId::HScroll4,
         {BarKey::PageDown, BarKey::PageDown, BarKey::PageDown, BarKey::PageDown, BarKey::PageDown,
          BarKey::PageDown},
         "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Entry(c.bar).name) + " to " + c.shown);
        Dialog d;
        d.Load();
        for (const BarKey key : c.keys)
            d.form.UserPressedBarKey(c.bar, key);
        EXPECT_EQ(std::to_string(d.form.BarValue(c.bar)), c.shown);
        // The mirror ran: the box shows what the bar shows.
        const ControlId box = c.bar == ControlId::HScroll1   ? ControlId::txtNumberOfObjects
                              : c.bar == ControlId::HScroll2 ? ControlId::txtObjectSize
                                                             : ControlId::txtOverallSpeed;
        EXPECT_EQ(d.form.BoxText(box), c.shown);
    }
}

TEST(SettingsForm, EnterPressesTheFocusedButtonAndTheDefaultButtonEverywhereElse) {
    // OK is the default button, so a text box, bar or list passes Enter on to it. A focused button
    // takes Enter for itself: Cancel ends without writing, and DefaultButton resets the controls,
    // writes nothing and leaves the dialog open.
    const std::pair<ControlId, bool> cases[] = {
        // focus, whether OK's nine writes follow
        {ControlId::Text1, true}, {ControlId::HScroll1, true},   {ControlId::cmbObjectTint, true},
        {ControlId::cmdOK, true}, {ControlId::cmdCancel, false}, {ControlId::DefaultButton, false},
    };
    for (const auto& [focus, stores] : cases) {
        SCOPED_TRACE(Entry(focus).name);
        Dialog d;
        d.Load();
        d.form.UserPressedEnter(focus);
        EXPECT_EQ(d.Written(), stores ? kDefaultTexts : Lines{});
        EXPECT_EQ(d.form.Ended(), focus != ControlId::DefaultButton);
    }
}

// A bar and its box share one name, so the pairs are checked against the wording of the label that
// belongs to them.
TEST(SettingsControls, EveryControlIsNamedByItsLabel) {
    const std::pair<ControlId, std::string_view> cases[] = {
        {ControlId::HScroll1, "Objects"},
        {ControlId::txtNumberOfObjects, "Objects"},
        {ControlId::HScroll2, "Size"},
        {ControlId::txtJumpSpeed, "Jump Speed"},
        {ControlId::HScroll4, "Overall Speed"},
        {ControlId::GradientPicture, "Click below for New Color"},
        {ControlId::CurrentColorPicture, "Current Background Color"},
        {ControlId::NewColorPicture, "New color"},
        {ControlId::cmbObjectTint, "Object Tint"},
        {ControlId::Label6, "(1 to 200)"},
    };
    for (const auto& [id, name] : cases)
        EXPECT_EQ(Entry(id).accessibleName, name) << Entry(id).name;
    // Controls that carry their own caption must use exactly that as their accessible name.
    for (const ControlEntry& c : kSettingsControls) {
        if (c.kind == ControlKind::Label || c.kind == ControlKind::PushButton ||
            c.kind == ControlKind::CheckBox) {
            EXPECT_EQ(c.accessibleName, c.text) << c.name;
        }
    }
}

TEST(SettingsForm, DefaultPutsTheDefaultsIntoTheRecordAndEveryControl) {
    // The record itself starts away from the defaults, and the user's changes below come on top,
    // so the reset has to undo both kinds.
    Dialog d(With([](SettingsRecord& r) {
        r.RGBColorG = 7;
        r.NumberOfObjects = 42;
    }));
    d.Load();
    d.form.UserClickedCheck(true);
    d.form.UserChoseTint(16);
    d.form.UserScrolled(ControlId::HScroll2, 3);
    // The check box writes the record on the click, unlike the bars, which leave it alone.
    EXPECT_EQ(d.variables.SaverSettings.DesktopBackground, 1);

    d.window.log.clear();
    d.form.UserClicked(ControlId::DefaultButton);
    EXPECT_EQ(d.variables.SaverSettings, DefaultSettings());
    EXPECT_FALSE(d.form.Checked());
    EXPECT_EQ(d.form.TintIndex(), 0);
    EXPECT_EQ(d.form.BoxText(ControlId::txtNumberOfObjects), "100");
    EXPECT_EQ(d.form.BarValue(ControlId::HScroll2), 30);
    EXPECT_EQ(d.form.BackColour(ControlId::CurrentColorPicture), PackColour(128, 0, 0));
    // Unchecking the box raises its click, which writes 0 once more.
    const Lines head(d.window.log.begin(), d.window.log.begin() + 4);
    // The first entry is the swatch, so a reset repeats the showing of settings but neither the
    // icon nor the filling of the list.
    EXPECT_EQ(head, (Lines{"CurrentColorPicture=128,0,0", "DesktopBackgroundCheck=0",
                           "raised DesktopBackgroundCheck", "cmbObjectTint=0/17"}));
    // Default changes the record in memory; storing is left to OK.
    EXPECT_TRUE(d.store.writes.empty());
}

TEST(SettingsForm, OkStoresNineTextsInStoreOrderFromTheRecordAndFromTheControls) {
    struct Case {
        const char* what;
        SettingsRecord opened;
        std::function<void(SettingsForm&)> act;
        Lines written;
    };
    // Four fields differ from the defaults, which tells a value carried over from the record apart
    // from one that fell back to its default.
    const SettingsRecord edited = With([](SettingsRecord& r) {
        r.NumberOfObjects = 42;
        r.RGBColorG = 7;
        r.ObjectTint = 3;
        r.DesktopBackground = 1;
    });
    // In the gradient case the bar is moved to 150 first, but the press shows the record again and
    // puts it back to 100, so OK writes 100 along with the new red of 254. The same redisplay
    // explains why a tint chosen before Default is stored as 0.
    const Case cases[] = {
        {"at once", DefaultSettings(), [](SettingsForm&) {}, kDefaultTexts},
        {"as opened", edited, [](SettingsForm&) {},
         StoreTexts({"1", "3", "20", "950", "30", "42", "128", "7", "0"})},
        {"Default", edited, [](SettingsForm& f) { f.UserClicked(ControlId::DefaultButton); },
         kDefaultTexts},
        {"bars and list from the controls", DefaultSettings(),
         [](SettingsForm& f) {
             // The expected texts follow the store's order, so these values appear there as 40, 7,
             // 2 and 150 after the tint.
             f.UserScrolled(ControlId::HScroll1, 150);
             f.UserScrolled(ControlId::HScroll2, 2);
             f.UserScrolled(ControlId::HScroll3, 40);
             f.UserScrolled(ControlId::HScroll4, 7);
             f.UserChoseTint(16);
         },
         StoreTexts({"0", "16", "40", "7", "2", "150", "128", "0", "0"})},
        {"HScroll1 to 150, then the gradient", DefaultSettings(),
         [](SettingsForm& f) {
             f.UserScrolled(ControlId::HScroll1, 150);
             f.GradientPicture_MouseDown(1, 0, 114.5, 31.5);
         },
         StoreTexts({"0", "0", "20", "950", "30", "100", "254", "0", "0"})},
        {"White then Default", DefaultSettings(),
         [](SettingsForm& f) {
             f.UserChoseTint(16);
             f.UserClicked(ControlId::DefaultButton);
         },
         kDefaultTexts},
        {"Transparent Background", DefaultSettings(),
         [](SettingsForm& f) { f.UserClickedCheck(true); },
         StoreTexts({"1", "0", "20", "950", "30", "100", "128", "0", "0"})},
        {"Transparent Background, gradient, then Default", DefaultSettings(),
         [](SettingsForm& f) {
             f.UserClickedCheck(true);
             f.GradientPicture_MouseDown(1, 0, 0, 31);
             EXPECT_TRUE(f.Checked());  // a click writes the record at once
             f.UserClicked(ControlId::DefaultButton);
         },
         kDefaultTexts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog d(c.opened);
        d.Load();
        c.act(d.form);
        // Clearing the log after the actions leaves just what OK itself causes: it ends the
        // program without refreshing a control.
        d.window.log.clear();
        d.form.UserClicked(ControlId::cmdOK);
        EXPECT_EQ(d.Written(), c.written);
        EXPECT_EQ(d.window.log, Lines{"end"});
        EXPECT_TRUE(d.form.Ended());
        // Nothing runs after the end.
        d.form.UserClicked(ControlId::cmdOK);
        d.form.UserClicked(ControlId::DefaultButton);
        d.form.UserScrolled(ControlId::HScroll1, 5);
        d.form.GradientPicture_MouseDown(1, 0, 0, 0);
        d.form.GradientPicture_MouseMove(0, 0, 0, 0);
        d.form.Unload();
        EXPECT_EQ(d.window.log, Lines{"end"});
        // The second OK added nothing, so the count stays at the nine writes of the first.
        EXPECT_EQ(d.store.writes.size(), 9u);
    }
}

TEST(SettingsForm, CancelAndTheCloseBoxEndWithoutWriting) {
    // The last way out changes the record twice before Cancel, which shows that edits held in
    // memory do not reach the store.
    const std::function<void(SettingsForm&)> leave[] = {
        [](SettingsForm& f) { f.UserClicked(ControlId::cmdCancel); },
        [](SettingsForm& f) { f.Unload(); },
        [](SettingsForm& f) {
            f.UserClicked(ControlId::DefaultButton);
            f.GradientPicture_MouseDown(1, 0, 0, 31);
            f.UserClicked(ControlId::cmdCancel);
        },
    };
    for (const auto& act : leave) {
        Dialog d;
        d.Load();
        act(d.form);
        EXPECT_TRUE(d.store.writes.empty());
        EXPECT_TRUE(d.form.Ended());
        EXPECT_EQ(d.window.log.back(), "end");
        // The end must be announced once, whichever way the dialog is left.
        EXPECT_EQ(std::count(d.window.log.begin(), d.window.log.end(), "end"), 1);
    }
}

TEST(SettingsForm, APressTakesThePixelUnderThePointerWithAnyButtonAndShowsTheRecordAgain) {
    struct Case {
        double x, y;
        int16_t button;
        int16_t r, g, b;
    };
    // Coordinates lose their fraction, so 114.9 and 0.5 mean column 114 and row 0, and 0.99 with
    // 31.99 gives the same pixel as 0 and 31. Buttons 1, 2 and 4 act alike.
    const Case cases[] = {
        {0, 0, 1, 0, 0, 0},
        {114.9, 0.5, 2, 0, 0, 0},
        {57, 0, 4, 0, 0, 0},
        {0, 61, 1, 255, 255, 255},
        {80.2, 61.9, 4, 255, 255, 255},
        {0, 31, 2, 254, 0, 102},
        {0.99, 31.99, 1, 254, 0, 102},
        {114, 31, 1, 254, 0, 0},
        {73, 5, 1, 9, 33, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Dialog d;
        d.Load();
        // An edit that has not reached the record: the press shows the record again, so the box
        // must be back at the default 20 afterwards.
        d.form.UserScrolled(ControlId::HScroll3, 33);
        d.window.log.clear();
        d.form.GradientPicture_MouseDown(c.button, 0, c.x, c.y);
        const SettingsRecord& s = d.variables.SaverSettings;
        EXPECT_EQ(s.RGBColorR, c.r);
        EXPECT_EQ(s.RGBColorG, c.g);
        EXPECT_EQ(s.RGBColorB, c.b);
        EXPECT_EQ(d.form.BackColour(ControlId::CurrentColorPicture), PackColour(c.r, c.g, c.b));
        const std::string swatch = "CurrentColorPicture=" + std::to_string(c.r) + "," +
                                   std::to_string(c.g) + "," + std::to_string(c.b);
        // The swatch is painted by the press and once more by ShowSettings.
        ASSERT_GE(d.window.log.size(), 2u);
        EXPECT_EQ(d.window.log[0], swatch);
        EXPECT_EQ(d.window.log[1], swatch);
        EXPECT_EQ(d.form.BoxText(ControlId::txtJumpSpeed), "20");
        // A press sets the current colour, and the preview of a new one is left to pointer moves.
        EXPECT_EQ(d.form.BackColour(ControlId::NewColorPicture), kToolkitBackColour);
        EXPECT_TRUE(d.store.writes.empty());
    }
}

TEST(SettingsForm, APressOutsideTheImageAndAMoveChangeNothingButThePreview) {
    Dialog d;
    d.Load();
    // Columns run from 0 to 114 and rows from 0 to 61, so 115 and 62 are the first values outside.
    // The -0.5 has to be rejected before the fraction is cut off, since truncating it would give
    // row 0.
    for (const auto& [x, y] : {std::pair{-1.0, 10.0}, {115.0, 10.0}, {10.0, 62.0}, {3.0, -0.5}})
        d.form.GradientPicture_MouseDown(1, 0, x, y);
    EXPECT_TRUE(d.window.log.empty());

    // The preview follows the pointer with no button held, and the move below with button 1 down
    // behaves the same.
    d.form.GradientPicture_MouseMove(0, 0, 0, 31);
    EXPECT_EQ(d.window.log, Lines{"NewColorPicture=254,0,102"});
    d.form.GradientPicture_MouseMove(1, 0, 114, 31);
    // A drag that left the image: the preview keeps its last colour.
    d.form.GradientPicture_MouseMove(1, 0, -40, 300);
    EXPECT_EQ(d.form.BackColour(ControlId::NewColorPicture), PackColour(254, 0, 0));
    // Two moves inside the image were logged; the one outside adds no entry.
    EXPECT_EQ(d.window.log.size(), 2u);
    EXPECT_EQ(d.form.BackColour(ControlId::CurrentColorPicture), PackColour(128, 0, 0));
    EXPECT_EQ(d.variables.SaverSettings, DefaultSettings());
}

TEST(SettingsForm, AFailedSaveKeepsTheDialogOpenAndSaysWhereItTriedToSave) {
    Dialog d;
    d.Load();
    // The edit lives in the control and not yet in the record, so it would be lost if a failed
    // save showed the old settings again.
    d.form.UserScrolled(ControlId::HScroll1, 52);
    d.store.commitSucceeds = false;
    d.window.log.clear();
    d.form.UserClicked(ControlId::cmdOK);
    const std::string location = d.store.Location();
    // The message is the only entry: no "end", and no control was refreshed.
    EXPECT_EQ(d.window.log, Lines{"save failed: " + location});
    EXPECT_EQ(d.warnings, Lines{"the settings could not be saved to " + location});
    EXPECT_FALSE(d.form.Ended());
    EXPECT_EQ(d.form.BoxText(ControlId::txtNumberOfObjects), "52");  // the edits are kept

    // A second OK on the same dialog must work, so the failed attempt may not leave it ended or
    // blocked.
    d.store.commitSucceeds = true;
    d.store.writes.clear();
    d.window.log.clear();
    d.form.UserClicked(ControlId::cmdOK);
    EXPECT_EQ(d.window.log, Lines{"end"});
    EXPECT_EQ(d.store.values["NumberOfObjects"], "52");
    // The warning from the first attempt is still the only one; success adds none.
    EXPECT_EQ(d.warnings.size(), 1u);
}

// Settings that could not be read may still be the user's: the dialog says so as it opens, and
// OK replaces them only once the user has said Yes.
TEST(SettingsForm, UnreadableStoredSettingsAreShownAtOnceAndReplacedOnlyOnYes) {
    Dialog d;
    d.store.readFailure = "cannot be read (Permission denied)";
    d.form.Form_Load();
    ASSERT_FALSE(d.window.log.empty());
    EXPECT_EQ(d.window.log.back(),
              "unreadable: The stored settings could not be read: "
              "/tmp/home/.config/Glimtuck/Glimtuck.ini cannot be read (Permission denied).\n\n"
              "The dialog shows the defaults. OK asks before it replaces the file; Cancel leaves "
              "it as it is.");
    d.window.log.clear();

    d.form.UserPressedEnter(ControlId::txtNumberOfObjects);  // Enter is OK here
    ASSERT_EQ(d.window.log.size(), 1u);
    EXPECT_EQ(d.window.log[0].rfind("ask: The stored settings could not be read: "
                                    "/tmp/home/.config/Glimtuck/Glimtuck.ini cannot be read "
                                    "(Permission denied).",
                                    0),
              0u)
        << d.window.log[0];
    EXPECT_TRUE(d.store.writes.empty());

    d.form.ReplaceStoreAnswered(false);
    EXPECT_TRUE(d.store.writes.empty());
    EXPECT_FALSE(d.form.Ended());
    // Asked again on the next OK: a No is not remembered as a Yes.
    d.window.log.clear();
    d.form.UserClicked(ControlId::cmdOK);
    EXPECT_EQ(d.window.log.size(), 1u);
    EXPECT_TRUE(d.store.writes.empty());

    d.window.log.clear();
    d.form.ReplaceStoreAnswered(true);
    EXPECT_EQ(d.Written(), kDefaultTexts);
    EXPECT_TRUE(d.form.Ended());
    EXPECT_EQ(d.window.log, (Lines{"end"}));
}

TEST(SettingsForm, ReadableStoredSettingsAreNeitherNoticedNorAskedAbout) {
    Dialog d;
    d.form.Form_Load();
    d.form.UserClicked(ControlId::cmdOK);
    for (const std::string& line : d.window.log) {
        EXPECT_EQ(line.rfind("unreadable", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("ask", 0), std::string::npos) << line;
    }
    EXPECT_EQ(d.Written(), kDefaultTexts);
}

TEST(SettingsControls, TheTableDescribesEveryControlInStackingAndTabOrder) {
    EXPECT_EQ(kSettingsWindow.caption, "  ...::: Glimtuck Settings :::...");
    EXPECT_EQ(kSettingsWindow.clientWidth, 7875);
    EXPECT_EQ(kSettingsWindow.clientHeight, 3930);
    EXPECT_EQ(kSettingsControls.size(), 33u);
    // Front and back fix both ends of the stacking order, so a new control placed at either end
    // shows up here.
    EXPECT_EQ(kSettingsControls.front().name, "GradientPicture");
    EXPECT_EQ(kSettingsControls.back().name, "lblObjectTint");
    Lines order;
    for (ControlId id : kSettingsTabOrder)
        order.emplace_back(Entry(id).name);
    // Fourteen of the 33 controls take part in tabbing. The order does not follow the layout, and
    // the pictures and labels are left out.
    EXPECT_EQ(order,
              (Lines{"cmbObjectTint", "txtNumberOfObjects", "txtObjectSize", "cmdOK", "cmdCancel",
                     "Text1", "HScroll1", "HScroll2", "txtJumpSpeed", "HScroll3", "DefaultButton",
                     "HScroll4", "txtOverallSpeed", "DesktopBackgroundCheck"}));
    EXPECT_EQ(kDefaultButton, ControlId::cmdOK);
    EXPECT_EQ(kCancelButton, ControlId::cmdCancel);
    // From here on, single entries stand as samples for a column of the table: range and step,
    // font, opacity and position.
    const ControlEntry& bar = Entry(ControlId::HScroll4);
    EXPECT_EQ(bar.kind, ControlKind::ScrollBar);
    EXPECT_EQ(bar.range.minimum, 1);
    EXPECT_EQ(bar.range.maximum, 1000);
    EXPECT_EQ(bar.largeStep, 10);
    EXPECT_EQ(Entry(ControlId::txtJumpSpeed).font.points, 9.75);
    EXPECT_TRUE(Entry(ControlId::txtJumpSpeed).font.bold);
    EXPECT_FALSE(Entry(ControlId::Label4).opaque);
    EXPECT_TRUE(Entry(ControlId::Label6).opaque);
    EXPECT_EQ(Entry(ControlId::Label7).font.face, "MS Sans Serif");
    EXPECT_EQ(Entry(ControlId::GradientPicture).place.top, 1920);
}
