// The saver window's exit rules and pointer balance on real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <functional>
#include <vector>

#include "Warnings.h"
#include "app/Variables.h"
#include "x11/saver/frmMain.h"

namespace {

// Runs one saver window as the tests need it and records how it ends. The window is declared last
// because it takes references to the settings and the pointer counter and its callback writes to
// the other fields, so they must be built before it and outlive it.
struct Saver {
    Variables variables;
    PointerCounter pointer;
    int ends = 0;
    // Starts at 99, a value no test expects, so a check for 0 passes only if the end callback
    // really ran.
    int countAtEnd = 99;
    int status = 99;
    frmMain window{variables, pointer,
                   [this](int endStatus) {
                       ++ends;
                       // Read inside the callback, so the tests prove that the pointer is already
                       // restored when the end is reported, not just some time later.
                       countAtEnd = pointer.Count();
                       status = endStatus;
                   },
                   IgnoreWarning};

    Saver() {
        // The settings go in before RunPath, which takes the timer interval and the back colour
        // from them.
        variables.SaverSettings = DefaultSettings();
        window.Form().RunPath();
    }

    // Sends n moves, each one pixel further along the diagonal from (100, 100), so no two
    // neighbouring moves in a call share a position. sendEvent delivers at once, so the counters
    // can be checked right after the call.
    void Move(int n) {
        for (int i = 0; i < n; ++i) {
            const QPointF pos(100 + i, 100 + i);
            QMouseEvent event(QEvent::MouseMove, pos, window.mapToGlobal(pos), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&window, &event);
        }
    }
};

}  // namespace

TEST(frmMain, RunPathHidesThePointerCoversTheScreenAndPlacesTheMakersName) {
    Saver saver;
    // The count rests at 0 and one hide takes it to -1; the end has to bring it back to 0.
    EXPECT_EQ(saver.pointer.Count(), -1);
    EXPECT_EQ(saver.window.cursor().shape(), Qt::BlankCursor);
    EXPECT_TRUE(saver.window.isVisible());
    const QRect screen = QApplication::primaryScreen()->geometry();
    EXPECT_EQ(saver.window.geometry(), screen);
    EXPECT_TRUE(saver.window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(saver.window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(saver.window.BackColour(), QColor(128, 0, 0));
    EXPECT_EQ(saver.window.Timer1().interval(), 51);
    EXPECT_TRUE(saver.window.Timer1().isActive());
    EXPECT_TRUE(saver.window.Form().Author().visible);
    const QRect label = saver.window.AuthorLabelRect();
    // QRect::right() is left + width - 1, so on a screen 1920 wide the label's last pixel column
    // is 1919.
    EXPECT_EQ(label.right(), screen.width() - 1);
    EXPECT_EQ(label.bottom(), screen.height() - 1);
    EXPECT_EQ(saver.ends, 0);
}

TEST(frmMain, FiveMovesLeaveItRunningTheSixthEndsItWithThePointerRestored) {
    Saver saver;
    saver.Move(5);
    EXPECT_EQ(saver.window.Form().MoveCount(), 5);
    EXPECT_EQ(saver.ends, 0);
    saver.Move(1);
    EXPECT_EQ(saver.ends, 1);
    EXPECT_EQ(saver.countAtEnd, 0);
    EXPECT_EQ(saver.status, 0);
    saver.Move(3);  // nothing runs after the end
    EXPECT_EQ(saver.ends, 1);
    // Nine moves were sent, but the count stays at the sixth, the one that ended it.
    EXPECT_EQ(saver.window.Form().MoveCount(), 6);
}

TEST(frmMain, KeysThatProduceACharacterEndItOthersDoNot) {
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Left, Qt::Key_Down,
                        Qt::Key_F1, Qt::Key_F12}) {
        // A fresh saver for each key, so an end caused by one key cannot be charged to the next.
        Saver saver;
        QTest::keyClick(&saver.window, key);
        EXPECT_EQ(saver.ends, 0) << key;
        EXPECT_EQ(saver.pointer.Count(), -1);
    }
    // Escape, Return and Enter belong here because they carry control characters as their text.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Z, Qt::Key_5, Qt::Key_Space, Qt::Key_Escape,
                        Qt::Key_Return, Qt::Key_Enter}) {
        Saver saver;
        QTest::keyClick(&saver.window, key);
        EXPECT_EQ(saver.ends, 1) << key;
        EXPECT_EQ(saver.countAtEnd, 0);
    }
}

TEST(frmMain, AButtonPressDoesNotEndItItsReleaseDoesWhicheverButton) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        Saver saver;
        // Press and release are sent apart, unlike a mouseClick, so the count can be checked
        // between them.
        QTest::mousePress(&saver.window, button, Qt::NoModifier, QPoint(50, 50));
        EXPECT_EQ(saver.ends, 0) << button;
        QTest::mouseRelease(&saver.window, button, Qt::NoModifier, QPoint(50, 50));
        EXPECT_EQ(saver.ends, 1) << button;
        EXPECT_EQ(saver.countAtEnd, 0);
    }
}

TEST(frmMain, ACloseRequestEndsItTheSameWay) {
    Saver saver;
    saver.window.close();
    EXPECT_EQ(saver.ends, 1);
    EXPECT_EQ(saver.countAtEnd, 0);
}

// The expected interval is 1001 minus the speed: 1000 gives 1, -32768 gives 33769, which no longer
// fits in 16 bits, and 1001 or more gives zero or less, so the timer stays off. Colour parts are
// clamped to 0..255: 300 and 256 become 255, -5 becomes 0.
TEST(frmMain, OutOfRangeSpeedsAndColoursNeverFail) {
    struct Case {
        int16_t overallSpeed;
        int expectedInterval;  // 0: inactive
        int16_t r, g, b;
        QColor colour;
    };
    for (const Case& c : {Case{1001, 0, 300, 0, 0, QColor(255, 0, 0)},
                          Case{32767, 0, -5, 999, 0, QColor(0, 255, 0)},
                          Case{-32768, 33769, 0, 0, 256, QColor(0, 0, 255)},
                          Case{1000, 1, 1, 2, 3, QColor(1, 2, 3)}}) {
        Variables variables;
        variables.SaverSettings = DefaultSettings();
        variables.SaverSettings.OverallSpeed = c.overallSpeed;
        variables.SaverSettings.RGBColorR = c.r;
        variables.SaverSettings.RGBColorG = c.g;
        variables.SaverSettings.RGBColorB = c.b;
        PointerCounter pointer;
        frmMain window(
            variables, pointer, [](int) {}, IgnoreWarning);
        window.Form().RunPath();
        EXPECT_EQ(window.Timer1().isActive(), c.expectedInterval > 0) << c.overallSpeed;
        // With the timer off, only its inactivity is checked, not the interval it holds.
        if (c.expectedInterval > 0) {
            EXPECT_EQ(window.Timer1().interval(), c.expectedInterval);
        }
        EXPECT_EQ(window.BackColour(), c.colour);
    }
}

TEST(frmMain, WhileTheMonitorsAreOffTheTickTimerStopsAndTheAskingWakesIt) {
    constexpr int kWaitMs = 5000;
    Variables variables;
    variables.SaverSettings = DefaultSettings();
    variables.SaverSettings.OverallSpeed = 1000;  // a 1 ms tick
    PointerCounter pointer;
    frmMain window(
        variables, pointer, [](int) {}, IgnoreWarning);
    std::vector<MonitorPower> power{MonitorPower::On};
    int asked = 0;
    window.Loop().AskMonitorPower([&] {
        ++asked;
        return power;
    });
    EXPECT_FALSE(window.Loop().PowerPoll().isActive());
    window.Form().RunPath();
    EXPECT_TRUE(window.Loop().PowerPoll().isActive());
    EXPECT_EQ(window.Loop().PowerPoll().interval(), DisplaySleep::kPollIntervalMs);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return asked > 0 && window.Form().TickCount() > 0; }, kWaitMs));

    power = {MonitorPower::Off};
    const int awake = asked;
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked > awake; }, kWaitMs));
    EXPECT_TRUE(window.Form().Asleep());
    EXPECT_FALSE(window.Timer1().isActive());
    // Two more askings later the ticks still stand where they stopped.
    const int64_t ticks = window.Form().TickCount();
    const int slept = asked;
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked >= slept + 2; }, kWaitMs));
    EXPECT_EQ(window.Form().TickCount(), ticks);
    EXPECT_FALSE(window.Timer1().isActive());

    power = {MonitorPower::On};
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Form().TickCount() > ticks; }, kWaitMs));
    EXPECT_FALSE(window.Form().Asleep());
    EXPECT_TRUE(window.Timer1().isActive());
    EXPECT_EQ(window.Timer1().interval(), 1);
}

TEST(frmMain, ConfigurePathKeepsTheWindowHiddenAndThePointerAlone) {
    Variables variables;
    PointerCounter pointer;
    frmMain window(
        variables, pointer, [](int) {}, IgnoreWarning);
    window.Form().ConfigurePath();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(pointer.Count(), 0);
    EXPECT_FALSE(window.Timer1().isActive());
}

TEST(frmMain, AlwaysOnTopNeitherShowsMovesNorResizes) {
    Variables variables;
    PointerCounter pointer;
    frmMain window(
        variables, pointer, [](int) {}, IgnoreWarning);
    // An unusual rectangle set beforehand, so that any move or resize by the call would show.
    window.setGeometry(10, 20, 300, 200);
    int16_t onTop = 0;
    SaverForm::AlwaysOnTop(window.Window(), onTop);
    // The flag is passed by reference and comes back as -1, not 1.
    EXPECT_EQ(onTop, -1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.geometry(), QRect(10, 20, 300, 200));
}
