// The settings dialog on real widgets: that it is built from the control table, that real
// clicks, scrolls and keys reach the settings form, that the widgets show the form's state, and
// what OK, Cancel, Esc, Enter and the close box leave in a real settings file.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FailingWrites.h"
#include "Warnings.h"
#include "app/Variables.h"
#include "dialog/frmSettings.h"
#include "program/SettingsStore.h"
#include "qtlayer/ApplicationIcon.h"
#include "startup/SettingsTransfer.h"

namespace {

using Values = std::map<std::string, std::string>;

// What pressing OK at once leaves in a store that had no file. ReadStore results are compared with
// it as whole maps, so a missing or extra key fails a test just as a wrong value does.
const Values kDefaults{
    {"DesktopBackground", "0"}, {"ObjectTint", "0"},  {"JumpSpeed", "20"},
    {"OverallSpeed", "950"},    {"ObjectSize", "30"}, {"NumberOfObjects", "100"},
    {"RGBColorR", "128"},       {"RGBColorG", "0"},   {"RGBColorB", "0"},
};

// Gradient pixels as the mouse reaches them: the box's sunken border comes first.
constexpr int kBorder = 2;
// Turns image coordinates into widget coordinates, so column 0, row 31 is pressed at (2, 33). The
// 119 by 66 box less a border of 2 on both sides leaves columns 0 to 114 and rows 0 to 61.
QPoint GradientPixel(int column, int row) {
    return {column + kBorder, row + kBorder};
}

// Takes the base by value, so kDefaults stays untouched. A key in both maps takes its value from
// changes, and a key found only there is added.
Values With(Values values, const Values& changes) {
    for (const auto& [key, value] : changes)
        values[key] = value;
    return values;
}

// Drives a real frmSettings over a real ini file in a temporary config home. A test may call
// WriteStore first, then Open, then act on the widgets, and reads the outcome from the form,
// variables_, ends_, warnings_ or the file. The members are public because the lambdas in the
// table of leaving cases reach them through a reference to the fixture.
class SettingsDialogTest : public ::testing::Test {
public:
    void SetUp() override { NewHome(); }
    void TearDown() override { Close(); }

    // A fresh, empty config home: no store object may outlive the one it was made for.
    void NewHome() {
        // The old store goes before its folder does, since replacing home_ deletes the previous
        // directory.
        Close();
        home_ = std::make_unique<QTemporaryDir>();
        // A failed ASSERT returns only from this helper; the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(home_->isValid());
        qputenv("XDG_CONFIG_HOME", home_->path().toUtf8());
        // In test mode Qt would use its own test locations and pass over the home set above.
        QStandardPaths::setTestModeEnabled(false);
        // QSettings reads XDG_CONFIG_HOME once per process; later homes are set directly.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home_->path());
    }
    void Close() {
        // The dialog was built on a reference to the store, so it has to be destroyed first.
        dialog_.reset();
        store_.reset();
    }

    // Follows home_, so the path changes with each NewHome.
    QString IniPath() const { return home_->path() + "/Glimtuck/Glimtuck.ini"; }

    // Writes the ini text by hand, so a test can plant values the dialog would not store itself,
    // such as an ObjectTint of 99. Call it before Open, which is where the file is loaded.
    void WriteStore(const Values& values) {
        // QFile creates a missing file but not a missing folder.
        QDir().mkpath(home_->path() + "/Glimtuck");
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\n");
        for (const auto& [key, value] : values)
            file.write((key + "=" + value + "\n").c_str());
    }

    // The raw bytes, for checking that a file was not touched at all. A file that is missing or
    // can't be opened gives an empty array.
    QByteArray IniBytes() const {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The file read back as a fresh reader sees it.
    Values ReadStore() const {
        Values values;
        // An empty map therefore stands for a file that was never written, which the leaving cases
        // use to show that nothing was stored.
        if (!QFile::exists(IniPath())) return values;
        QSettings ini(IniPath(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Settings"));
        // Takes whatever keys the group holds, not a fixed list, so an unexpected key shows up in
        // the comparison.
        for (const QString& key : ini.childKeys()) {
            values[key.toStdString()] = ini.value(key).toString().toStdString();
        }
        return values;
    }

    // Loads the store as the program does and opens the dialog on it.
    frmSettings& Open() {
        // A dialog left from an earlier call is ended before its store is replaced.
        Close();
        store_ = std::make_unique<SettingsStore>(IgnoreWarning);
        LoadSettings(*store_, variables_.SaverSettings, IgnoreWarning);
        // From here warnings_ holds only what this dialog reports. The count in ends_ is not reset
        // here, so a test that opens several dialogs has to do it.
        warnings_.clear();
        // The two callbacks capture the fixture, which outlives the dialog because TearDown closes
        // it.
        dialog_ = std::make_unique<frmSettings>(
            variables_, *store_, [this] { ++ends_; },
            [this](const std::string& line) { warnings_.push_back(line); });
        dialog_->show();
        // Key events and the focus check need an active window.
        dialog_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
        return *dialog_;
    }

    template <typename T>
    T* Control(const char* name) const {
        // Searches by object name and by type, so a control of another class counts as not found.
        T* control = dialog_->findChild<T*>(QLatin1String(name));
        // EXPECT is used because ASSERT can't appear in a function that returns a value. After a
        // failure the caller still receives null.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QString Box(const char* name) const { return Control<QLineEdit>(name)->text(); }
    int Bar(const char* name) const { return Control<QScrollBar>(name)->value(); }
    QColor Swatch(const char* name) const {
        // grab paints the widget itself, so a sibling lying on top, as the gradient does over
        // NewColorPicture, can't colour the sample.
        return Control<QWidget>(name)->grab().toImage().pixelColor(
            Control<QWidget>(name)->rect().center());
    }
    void Click(const char* button) {
        QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
    }
    void PressGradient(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
        // mouseClick sends a press and a release at the given point. With the default button this
        // is a left click.
        QTest::mouseClick(Control<QWidget>("GradientPicture"), button, {},
                          GradientPixel(column, row));
    }
    void PageUp(const char* bar, int times) {
        // Moves the value up by one page step a time and stops at the maximum: from 100, five
        // steps of 10 give 150, and 30 steps end at 200 where that is the limit.
        for (int i = 0; i < times; ++i) {
            Control<QScrollBar>(bar)->triggerAction(QAbstractSlider::SliderPageStepAdd);
        }
    }

    // Every widget that shows state shows what the form holds.
    void ExpectWidgetsShowTheForm() const {
        // Reads the form afresh from the current dialog, so the check can be repeated after any
        // action.
        const SettingsForm& form = dialog_->Form();
        for (const ControlEntry& entry : kSettingsControls) {
            SCOPED_TRACE(std::string(entry.name));
            QWidget* widget = Control<QWidget>(std::string(entry.name).c_str());
            switch (entry.kind) {
                case ControlKind::ScrollBar:
                    // The casts in this switch rely on the widget classes that the test of the
                    // control table checks by name.
                    EXPECT_EQ(static_cast<QScrollBar*>(widget)->value(), form.BarValue(entry.id));
                    break;
                case ControlKind::TextBox:
                    // The multi-line box is a QPlainTextEdit, so the cast to QLineEdit would be
                    // wrong for it.
                    if (!entry.multiLine) {
                        EXPECT_EQ(static_cast<QLineEdit*>(widget)->text().toStdString(),
                                  form.BoxText(entry.id));
                    }
                    break;
                case ControlKind::CheckBox:
                    EXPECT_EQ(static_cast<QCheckBox*>(widget)->isChecked(), form.Checked());
                    break;
                case ControlKind::DropDownList: {
                    auto* list = static_cast<QComboBox*>(widget);
                    EXPECT_EQ(list->currentIndex(), form.TintIndex());
                    // Must hold before the loop, which uses the list's row numbers to index the
                    // form's entries.
                    ASSERT_EQ(list->count(), int(form.TintEntries().size()));
                    for (int i = 0; i < list->count(); ++i)
                        EXPECT_EQ(list->itemText(i).toStdString(), form.TintEntries()[size_t(i)]);
                    break;
                }
                case ControlKind::PictureBox:
                    if (entry.picture == PictureRole::BackColour) {
                        // Red is in the lowest byte, then green, then blue: 254, 0, 102 is packed
                        // as 0x6600FE.
                        const int32_t c = form.BackColour(entry.id);
                        EXPECT_EQ(Swatch(std::string(entry.name).c_str()),
                                  QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
                    }
                    // The gradient and the icon are passed over, since only a back colour is held
                    // by the form.
                    break;
                case ControlKind::Label:
                case ControlKind::PushButton:
                    break;
            }
        }
    }

    std::unique_ptr<QTemporaryDir> home_;
    Variables variables_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<frmSettings> dialog_;
    // Counts calls of the end callback, so a dialog that ends twice is told apart from one that
    // ends once.
    int ends_ = 0;
    std::vector<std::string> warnings_;
};

}  // namespace

// Checks the finished window against pixel positions written out by hand, so a mistake in the
// control table shows here even where the table and the widgets agree.
TEST_F(SettingsDialogTest, LaysOutTheWindowInTwipsWithItsFontsStackingAndTabOrder) {
    frmSettings& dialog = Open();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("  ...::: Glimtuck Settings :::..."));
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());  // fixed frame

    const ScreenMetrics metrics = PrimaryScreenMetrics();
    // The pixel numbers below hold only at this scale: 1440 twips to the inch over 96 dots gives
    // 15. At another scale they would all fail for one reason, so the test stops here.
    ASSERT_DOUBLE_EQ(metrics.scale.TwipsPerPixelX(), 15.0) << "the offscreen screen reports 96 DPI";
    EXPECT_EQ(dialog.size(), QSize(525, 262));
    // The keys are compared as pointers, which is fine because the map is only walked and never
    // searched by text.
    const std::map<const char*, QRect> places{
        {"Text1", {8, 0, 505, 57}},
        {"cmbObjectTint", {16, 224, 118, 21}},
        {"HScroll1", {160, 128, 49, 17}},
        {"txtOverallSpeed", {232, 200, 57, 25}},
        {"cmdOK", {376, 224, 65, 25}},
        {"cmdCancel", {448, 224, 65, 25}},
        {"DefaultButton", {304, 224, 65, 25}},
        {"Picture1", {472, 104, 32, 32}},
        {"Label4", {304, 96, 169, 41}},
        {"NewColorPicture", {16, 120, 119, 13}},
        {"GradientPicture", {16, 128, 119, 66}},
        {"CurrentColorPicture", {16, 80, 119, 17}},
        {"DesktopBackgroundCheck", {152, 64, 145, 17}},
    };
    for (const auto& [name, rect] : places)
        EXPECT_EQ(Control<QWidget>(name)->geometry(), rect) << name;

    auto family = [&](const char* name) {
        // QFontInfo gives the font that was really found, while font() gives the one asked for.
        return QFontInfo(Control<QWidget>(name)->font()).family();
    };
    EXPECT_EQ(family("Label13"), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(family("lblObjectTint"), QStringLiteral("Liberation Sans"));  // "MS Sans Serif"
    EXPECT_DOUBLE_EQ(Control<QWidget>("Label13")->font().pointSizeF(), 8.25);
    for (const char* box :
         {"txtNumberOfObjects", "txtObjectSize", "txtJumpSpeed", "txtOverallSpeed"}) {
        EXPECT_TRUE(Control<QLineEdit>(box)->font().bold()) << box;
        EXPECT_DOUBLE_EQ(Control<QLineEdit>(box)->font().pointSizeF(), 9.75) << box;
        EXPECT_TRUE(Control<QLineEdit>(box)->isReadOnly()) << box;
    }

    // The gradient lies above the preview swatch it overlaps; labels lie beneath everything.
    const QObjectList& children = dialog.children();
    // Qt paints siblings in the order of the child list, so a higher index lies on top.
    EXPECT_GT(children.indexOf(Control<QWidget>("GradientPicture")),
              children.indexOf(Control<QWidget>("NewColorPicture")));
    EXPECT_LT(children.indexOf(Control<QWidget>("Label13")),
              children.indexOf(Control<QWidget>("cmbObjectTint")));

    // The first control in the tab order has the focus when the dialog opens.
    EXPECT_EQ(QApplication::focusWidget(), Control<QWidget>("cmbObjectTint"));
    QStringList order;
    QWidget* w = Control<QWidget>("cmbObjectTint");
    // Visits 14 tab stops. The loop's step leaves the current one, and the inner loop then skips
    // what Tab would not stop at.
    for (int i = 0; i < 14; ++i, w = w->nextInFocusChain()) {
        // The focus chain also holds the dialog itself and the inner widgets of composite
        // controls, whose parent is not the dialog.
        while (w->focusPolicy() == Qt::NoFocus || w->parentWidget() != &dialog)
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    EXPECT_EQ(order.join(' '),
              "cmbObjectTint txtNumberOfObjects txtObjectSize cmdOK cmdCancel Text1 HScroll1 "
              "HScroll2 txtJumpSpeed HScroll3 DefaultButton HScroll4 txtOverallSpeed "
              "DesktopBackgroundCheck");
}

// Walks the same table the dialog is built from and compares the widgets with it property by
// property, so a new entry is covered without a change here.
TEST_F(SettingsDialogTest, BuildsEveryControlOfTheTableAsTheMatchingWidget) {
    frmSettings& dialog = Open();
    EXPECT_EQ(dialog.objectName().toStdString(), kSettingsWindow.name);
    EXPECT_EQ(dialog.windowTitle().toStdString(), kSettingsWindow.caption);
    // The requested family; the font that stands in for it on this machine is not looked at here.
    EXPECT_EQ(dialog.font().family(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(dialog.font().pointSizeF(), kSettingsWindow.font.points);
    int children = 0;
    for (QObject* child : dialog.children())
        children += qobject_cast<QWidget*>(child) != nullptr && !child->isWindowType() ? 1 : 0;
    // Catches a widget that has no table entry, which the loop below can't notice.
    EXPECT_EQ(children, int(kControlCount));
    for (const ControlEntry& entry : kSettingsControls) {
        SCOPED_TRACE(std::string(entry.name));
        QWidget* widget = Control<QWidget>(std::string(entry.name).c_str());
        ASSERT_NE(widget, nullptr);
        // The name is compared exactly, so a plain QScrollBar in place of a DialogScrollBar fails
        // although it would pass a cast.
        const char* expectedClass = "";
        switch (entry.kind) {
            case ControlKind::Label:
                expectedClass = "QLabel";
                break;
            case ControlKind::PictureBox:
                // A picture box becomes one of three widgets by its role; what is neither gradient
                // nor back colour is a label showing a pixmap.
                expectedClass = entry.picture == PictureRole::Gradient     ? "GradientBox"
                                : entry.picture == PictureRole::BackColour ? "ColourSwatch"
                                                                           : "QLabel";
                break;
            case ControlKind::CheckBox:
                expectedClass = "QCheckBox";
                break;
            case ControlKind::TextBox:
                expectedClass = entry.multiLine ? "QPlainTextEdit" : "QLineEdit";
                break;
            case ControlKind::ScrollBar:
                expectedClass = "DialogScrollBar";
                break;
            case ControlKind::PushButton:
                expectedClass = "QPushButton";
                break;
            case ControlKind::DropDownList:
                expectedClass = "QComboBox";
                break;
        }
        EXPECT_STREQ(widget->metaObject()->className(), expectedClass);
        // Twips to pixels at 15 twips a pixel; the gradient sizes itself to its image.
        const TwipsRect& t = entry.place;
        // The table's width and height don't apply to a control that sizes itself, so only its
        // position is compared.
        if (entry.autoSize) {
            EXPECT_EQ(widget->pos(), QPoint(t.left / 15, t.top / 15));
        } else {
            EXPECT_EQ(widget->geometry(),
                      QRect(t.left / 15, t.top / 15, t.width / 15, t.height / 15));
        }
        EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), entry.font.points);
        EXPECT_EQ(widget->font().bold(), entry.font.bold);
        // A control is a tab stop exactly when it accepts focus in some way.
        EXPECT_EQ(widget->focusPolicy() != Qt::NoFocus, entry.tabStop);
        // What a screen reader is told the control is called.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(widget->accessibleName().toStdString(), entry.accessibleName);
        if (entry.kind == ControlKind::DropDownList) {
            // Named by the label it is the buddy of, as a screen reader on Linux reads it.
            const auto labels = accessible->relations(QAccessible::Label);
            // Checked before the first relation is read, and it also rules out a second label
            // claiming the list.
            ASSERT_EQ(labels.size(), 1);
            EXPECT_EQ(labels[0].first->text(QAccessible::Name).toStdString(), entry.accessibleName);
        } else {
            EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), entry.accessibleName);
        }
        // The icon is a QLabel too, so the cast alone would compare it with caption settings; the
        // kind keeps it out.
        if (auto* label = qobject_cast<QLabel*>(widget);
            label && entry.kind == ControlKind::Label) {
            EXPECT_EQ(label->text().toStdString(), entry.text);
            EXPECT_EQ(label->autoFillBackground(), entry.opaque);
            EXPECT_EQ(label->wordWrap(), entry.wordWrap);
            EXPECT_EQ(label->alignment().testFlag(Qt::AlignHCenter),
                      entry.alignment == TextAlignment::Centre);
        }
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(button->text().toStdString(), entry.text);
            EXPECT_EQ(button->isDefault(), entry.isDefault);
            // Enter goes to the form's rule; a button does not make itself the default.
            EXPECT_FALSE(button->autoDefault());
        }
        if (auto* bar = qobject_cast<QScrollBar*>(widget)) {
            EXPECT_EQ(bar->minimum(), entry.range.minimum);
            EXPECT_EQ(bar->maximum(), entry.range.maximum);
        }
        // The multi-line notice fails this cast and is skipped.
        if (auto* box = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_EQ(box->isReadOnly(), entry.readOnly);
            EXPECT_EQ(box->alignment().testFlag(Qt::AlignHCenter),
                      entry.alignment == TextAlignment::Centre);
        }
    }
    ExpectWidgetsShowTheForm();
}

// Follows one dialog through a chain of inputs, where each step starts from the state the last one
// left. After the main steps the widgets and the form are compared in full.
TEST_F(SettingsDialogTest, RealKeysClicksAndScrollsReachTheFormAndTheWidgetsFollowIt) {
    Open();
    // Belongs to the open dialog, so another Open would leave this reference dangling.
    const SettingsForm& form = dialog_->Form();
    auto* bar = Control<QScrollBar>("HScroll1");
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    // Right adds the small step, as the right arrow button does.
    ASSERT_EQ(bar->value(), 101);
    EXPECT_EQ(form.BarValue(ControlId::HScroll1), bar->value());
    EXPECT_EQ(form.BoxText(ControlId::txtNumberOfObjects), std::to_string(bar->value()));
    PageUp("HScroll4", 2);  // the trough: by 10 each
    // From 950, two steps of 10.
    EXPECT_EQ(form.BoxText(ControlId::txtOverallSpeed), "970");

    // Down on the closed list picks the next entry without opening it.
    QTest::keyClick(Control<QWidget>("cmbObjectTint"), Qt::Key_Down);
    EXPECT_EQ(form.TintIndex(), 1);
    QTest::mouseClick(Control<QWidget>("DesktopBackgroundCheck"), Qt::LeftButton);
    EXPECT_TRUE(form.Checked());
    // The check box writes to the record at once, whereas the scroll bars and the tint are only
    // pending in the form. That decides what survives the gradient press below.
    EXPECT_EQ(variables_.SaverSettings.DesktopBackground, 1);
    ExpectWidgetsShowTheForm();

    // A press on the gradient runs ShowSettings: the form puts the controls back, and the
    // widgets follow without raising their notifications again.
    PressGradient(73, 5, Qt::RightButton);
    // The press stores the colour under the mouse into the record and then shows the record again.
    EXPECT_EQ(variables_.SaverSettings.RGBColorG, 33);
    // The record still held 100, so the pending 101 is dropped, and the tint goes back to 0 in the
    // same way.
    EXPECT_EQ(form.BoxText(ControlId::txtNumberOfObjects), "100");
    EXPECT_EQ(form.TintIndex(), 0);
    // Stays checked because the record already had the value 1.
    EXPECT_TRUE(form.Checked());
    ExpectWidgetsShowTheForm();

    QTest::mouseClick(Control<QPushButton>("DefaultButton"), Qt::LeftButton);
    EXPECT_FALSE(form.Checked());
    // Default resets the record in memory and leaves the dialog open; storing still needs OK.
    EXPECT_EQ(variables_.SaverSettings, DefaultSettings());
    ExpectWidgetsShowTheForm();
    EXPECT_EQ(ends_, 0);
}

// Covers what the dialog shows on an empty store, before any input.
TEST_F(SettingsDialogTest, ShowsTheIconTintsTextsAndBarsAsLoaded) {
    frmSettings& dialog = Open();
    const QImage icon = ApplicationIconImage(IgnoreWarning);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    // Images in different formats never compare equal, so both sides are brought to one format
    // without alpha first.
    EXPECT_EQ(Control<QLabel>("Picture1")->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              icon.convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(dialog.windowIcon().isNull());

    auto* tints = Control<QComboBox>("cmbObjectTint");
    ASSERT_EQ(tints->count(), 17);
    EXPECT_FALSE(tints->isEditable());
    EXPECT_EQ(tints->itemText(0), "Multi-Colored");
    EXPECT_EQ(tints->itemText(9), "Gray");
    EXPECT_EQ(tints->itemText(16), "White");

    const QString notice = Control<QPlainTextEdit>("Text1")->toPlainText();
    // Four paragraphs, parted by three blank lines.
    EXPECT_EQ(notice.split(QStringLiteral("\n\n")).size(), 4);
    EXPECT_TRUE(notice.startsWith(
        "WARNING: This program is protected by copyright law and released under the MIT "
        "licence. Copying or distributing it, in whole or in part, is permitted only when every "
        "copy keeps the copyright notice and the permission notice of that licence; any other "
        "copying or distribution is unauthorised.\n\nE-mail: glimtuck@vantorrel.org\n\n"))
        << notice.toStdString();
    EXPECT_TRUE(Control<QLabel>("Label5")->text().endsWith(".example"));
    EXPECT_TRUE(Control<QLabel>("Label2")->text().contains("Vantorrel"));
    EXPECT_TRUE(Control<QLabel>("Label3")->text().contains("Vantorrel"));

    for (const char* name : {"HScroll1", "HScroll2", "HScroll3", "HScroll4"}) {
        auto* bar = Control<QScrollBar>(name);
        // Without tracking, a held thumb does not change the value until it is let go, which the
        // thumb-dragging test depends on.
        EXPECT_FALSE(bar->hasTracking()) << name;
        EXPECT_EQ(bar->singleStep(), 1) << name;
        EXPECT_EQ(bar->pageStep(), 10) << name;
    }
    EXPECT_EQ(Swatch("CurrentColorPicture"), QColor(128, 0, 0));
}

// Runs one dialog per stored file: no keys, the low ends, the high ends, and values out of range.
TEST_F(SettingsDialogTest, ShowsStoredValuesAndKeepsHandEditedOnesInsideTheControls) {
    struct Case {
        Values stored;
        bool checked;
        int tint;
        QString objects, size, jump, speed;
    };
    // Out of range, 500 objects become 200, a size of 0 and a jump of -5 become 1, and tint 99
    // becomes 16. DesktopBackground is not brought to the nearer end: 7 reads as unchecked, and
    // the record holds 0.
    const Case cases[] = {
        {{}, false, 0, "100", "30", "20", "950"},
        {{{"NumberOfObjects", "1"}, {"ObjectSize", "1"}, {"JumpSpeed", "1"}, {"OverallSpeed", "1"}},
         false,
         0,
         "1",
         "1",
         "1",
         "1"},
        {{{"NumberOfObjects", "200"},
          {"ObjectSize", "40"},
          {"JumpSpeed", "40"},
          {"OverallSpeed", "1000"},
          {"DesktopBackground", "1"},
          {"ObjectTint", "16"}},
         true,
         16,
         "200",
         "40",
         "40",
         "1000"},
        // Hand-edited values outside the ranges show at the nearer end of the control.
        {{{"NumberOfObjects", "500"},
          {"ObjectSize", "0"},
          {"JumpSpeed", "-5"},
          {"OverallSpeed", "32767"},
          {"DesktopBackground", "7"},
          {"ObjectTint", "99"}},
         false,
         16,
         "200",
         "1",
         "1",
         "1000"},
    };
    for (const Case& c : cases) {
        NewHome();
        // With no values this still writes the group header, so the first case loads a file that
        // exists but has no keys.
        WriteStore(c.stored);
        Open();
        EXPECT_EQ(Control<QCheckBox>("DesktopBackgroundCheck")->isChecked(), c.checked);
        EXPECT_EQ(variables_.SaverSettings.DesktopBackground, c.checked ? 1 : 0);
        EXPECT_EQ(Control<QComboBox>("cmbObjectTint")->currentIndex(), c.tint);
        EXPECT_EQ(Box("txtNumberOfObjects"), c.objects);
        // Box and bar must agree, so one expected string serves both.
        EXPECT_EQ(Bar("HScroll1"), c.objects.toInt());
        EXPECT_EQ(Box("txtObjectSize"), c.size);
        EXPECT_EQ(Bar("HScroll2"), c.size.toInt());
        EXPECT_EQ(Box("txtJumpSpeed"), c.jump);
        EXPECT_EQ(Bar("HScroll3"), c.jump.toInt());
        EXPECT_EQ(Box("txtOverallSpeed"), c.speed);
        EXPECT_EQ(Bar("HScroll4"), c.speed.toInt());
        ExpectWidgetsShowTheForm();
    }
}

// Each case names the file before, the user's steps and the whole file after. An empty map before
// means no file is made, and an empty map after means none may appear.
TEST_F(SettingsDialogTest, EachWayOfLeavingStoresWhatItShould) {
    struct Case {
        const char* what;
        Values before;
        std::function<void(SettingsDialogTest&)> act;
        Values after;
    };
    // Differs from the defaults in four keys, so both a reset and an untouched file can be
    // recognised.
    const Values edited = With(kDefaults, {{"NumberOfObjects", "42"},
                                           {"RGBColorG", "7"},
                                           {"ObjectTint", "3"},
                                           {"DesktopBackground", "1"}});
    const Case cases[] = {
        {"OK at once", {}, [](auto& t) { t.Click("cmdOK"); }, kDefaults},
        {"Cancel", {}, [](auto& t) { t.Click("cmdCancel"); }, {}},
        {"Esc",
         {},
         [](auto& t) {
             // The lambda's parameter type is deduced, so the template keyword is needed to call
             // Control with an explicit type.
             QTest::keyClick(t.template Control<QWidget>("cmbObjectTint"), Qt::Key_Escape);
         },
         {}},
        {"close box", {}, [](auto& t) { t.dialog_->close(); }, {}},
        {"Enter",
         {},
         [](auto& t) {
             // Enter on a control that is not a button acts as OK.
             QTest::keyClick(t.template Control<QWidget>("cmbObjectTint"), Qt::Key_Return);
         },
         kDefaults},
        {"Enter on Cancel",
         {},
         [](auto& t) {
             // With the focus on Cancel, Enter must cancel, so the focus is set explicitly before
             // the key.
             t.template Control<QWidget>("cmdCancel")->setFocus();
             QTest::keyClick(t.template Control<QWidget>("cmdCancel"), Qt::Key_Return);
         },
         {}},
        {"Default then OK", edited,
         [](auto& t) {
             t.Click("DefaultButton");
             t.Click("cmdOK");
         },
         kDefaults},
        {"Default then Cancel", edited,
         [](auto& t) {
             // Default has changed only the record in memory, so the file keeps its 42 objects.
             t.Click("DefaultButton");
             t.Click("cmdCancel");
         },
         edited},
        {"HScroll1 to 150",
         {},
         [](auto& t) {
             t.PageUp("HScroll1", 5);
             t.Click("cmdOK");
         },
         With(kDefaults, {{"NumberOfObjects", "150"}})},
        {"bars stop at their ends",
         {},
         [](auto& t) {
             // 30 steps of 10 would pass both limits: 100 stops at 200, and 950 stops at 1000.
             t.PageUp("HScroll1", 30);
             t.PageUp("HScroll4", 30);
             t.Click("cmdOK");
         },
         With(kDefaults, {{"NumberOfObjects", "200"}, {"OverallSpeed", "1000"}})},
        {"HScroll1 to 150, then the gradient",
         {},
         [](auto& t) {
             // The 150 is still pending when the gradient is pressed, so it is lost and only the
             // new red of 254 is stored.
             t.PageUp("HScroll1", 5);
             t.PressGradient(114, 31);
             t.Click("cmdOK");
         },
         With(kDefaults, {{"RGBColorR", "254"}})},
        {"White",
         {},
         [](auto& t) {
             // End jumps to the last of the 17 tints, index 16.
             QTest::keyClick(t.template Control<QWidget>("cmbObjectTint"), Qt::Key_End);
             t.Click("cmdOK");
         },
         With(kDefaults, {{"ObjectTint", "16"}})},
        {"White then Default",
         {},
         [](auto& t) {
             QTest::keyClick(t.template Control<QWidget>("cmbObjectTint"), Qt::Key_End);
             t.Click("DefaultButton");
             t.Click("cmdOK");
         },
         kDefaults},
        {"row 31, column 0 with the right button",
         {},
         [](auto& t) {
             // The first column, with a button other than the left, to show that the choice of
             // button does not matter.
             t.PressGradient(0, 31, Qt::RightButton);
             t.Click("cmdOK");
         },
         With(kDefaults, {{"RGBColorR", "254"}, {"RGBColorG", "0"}, {"RGBColorB", "102"}})},
        {"top row, middle button",
         {},
         [](auto& t) {
             // The top row is black. Green and blue are 0 by default, so only red differs.
             t.PressGradient(60, 0, Qt::MiddleButton);
             t.Click("cmdOK");
         },
         With(kDefaults, {{"RGBColorR", "0"}})},
        {"bottom row",
         {},
         [](auto& t) {
             // Row 61 is the last one and gives white.
             t.PressGradient(20, 61);
             t.Click("cmdOK");
         },
         With(kDefaults, {{"RGBColorR", "255"}, {"RGBColorG", "255"}, {"RGBColorB", "255"}})},
        {"gradient then Cancel",
         {},
         [](auto& t) {
             t.PressGradient(0, 31);
             t.Click("cmdCancel");
         },
         {}},
        {"Transparent Background",
         {},
         [](auto& t) {
             QTest::mouseClick(t.template Control<QWidget>("DesktopBackgroundCheck"),
                               Qt::LeftButton);
             t.Click("cmdOK");
         },
         With(kDefaults, {{"DesktopBackground", "1"}})},
        {"Transparent Background, gradient, then Default",
         {},
         [](auto& t) {
             QTest::mouseClick(t.template Control<QWidget>("DesktopBackgroundCheck"),
                               Qt::LeftButton);
             t.PressGradient(0, 31);
             // Checked in the middle of the steps, because Default clears the box again and the
             // final file could not show that it survived the press.
             EXPECT_TRUE(t.template Control<QCheckBox>("DesktopBackgroundCheck")->isChecked());
             t.Click("DefaultButton");
             t.Click("cmdOK");
         },
         kDefaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewHome();
        // Leaving the file out, rather than writing an empty one, lets ReadStore tell a cancelled
        // dialog from a stored one.
        if (!c.before.empty()) WriteStore(c.before);
        // Open does not reset the count, so without this the second case would start at 1.
        ends_ = 0;
        Open();
        c.act(*this);
        EXPECT_EQ(ends_, 1);
        EXPECT_TRUE(dialog_->Ended());
        // Read while the dialog object still exists, so the values must be on disk by the time it
        // ends, not only once it is destroyed.
        EXPECT_EQ(ReadStore(), c.after);
        // Nothing runs after the end.
        Click("cmdOK");
        EXPECT_EQ(ends_, 1);
    }
}

// Separates pending changes from recorded ones: a bar moves its own box, hovering moves the
// preview swatch, and the record stays as loaded until the gradient is pressed.
TEST_F(SettingsDialogTest, ThumbDraggingAndTheColourPreviewChangeOnlyTheirOwnControls) {
    Open();
    auto* bar = Control<QScrollBar>("HScroll2");
    bar->setSliderDown(true);
    bar->setSliderPosition(35);
    EXPECT_EQ(Box("txtObjectSize"), "30");  // no update while the thumb is held
    bar->setSliderDown(false);
    // Letting go commits the thumb's position as the value, and the box follows.
    EXPECT_EQ(Box("txtObjectSize"), "35");
    // Typing into a number box changes nothing.
    QTest::keyClicks(Control<QLineEdit>("txtObjectSize"), "7");
    QTest::keyClick(Control<QLineEdit>("txtObjectSize"), Qt::Key_Backspace);
    EXPECT_EQ(Box("txtObjectSize"), "35");
    // The bar shows 35, but the record keeps 30 because OK has not been pressed.
    EXPECT_EQ(variables_.SaverSettings.ObjectSize, 30);

    auto* gradient = Control<QWidget>("GradientPicture");
    // No button is down: hovering alone is enough to change the preview.
    QTest::mouseMove(gradient, GradientPixel(114, 31));
    EXPECT_EQ(Swatch("NewColorPicture"), QColor(254, 0, 0));
    QTest::mouseMove(gradient, GradientPixel(0, 31));
    EXPECT_EQ(Swatch("NewColorPicture"), QColor(254, 0, 102));
    // Held outside the image (a drag that left the box): the preview keeps its colour.
    QMouseEvent outside(QEvent::MouseMove, QPointF(-40, 300),
                        gradient->mapToGlobal(QPointF(-40, 300)), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
    // The event is built by hand so that it can carry a held left button at a point outside the
    // box. sendEvent delivers it before returning, so the swatch can be checked at once.
    QApplication::sendEvent(gradient, &outside);
    EXPECT_EQ(Swatch("NewColorPicture"), QColor(254, 0, 102));
    EXPECT_EQ(Swatch("CurrentColorPicture"), QColor(128, 0, 0));
    // Hovering touched neither the current colour nor the record.
    EXPECT_EQ(variables_.SaverSettings.RGBColorR, 128);
    EXPECT_EQ(variables_.SaverSettings.RGBColorB, 0);

    PressGradient(0, 31);
    EXPECT_EQ(Swatch("CurrentColorPicture"), QColor(254, 0, 102));
    EXPECT_EQ(Box("txtObjectSize"), "30");  // the press shows the record again
    EXPECT_EQ(ends_, 0);
}

// The thumb stands out from the trough beside it as the bar is drawn, at the dialog's own size.
TEST_F(SettingsDialogTest, EveryBarsThumbIsPlainlyApartFromItsTrough) {
    Open();
    for (const ControlEntry& entry : kSettingsControls) {
        if (entry.kind != ControlKind::ScrollBar) continue;
        SCOPED_TRACE(std::string(entry.name));
        auto* bar = Control<QScrollBar>(std::string(entry.name).c_str());
        // Partway along, so there is trough on both sides.
        bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) / 3);
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.subControls = QStyle::SC_All;
        QStyle* style = bar->style();
        const QRect thumb =
            style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        const QRect after =
            style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar);
        ASSERT_FALSE(thumb.isEmpty());
        ASSERT_GT(after.width(), 4);
        const QImage image = bar->grab().toImage();
        ASSERT_EQ(image.size(), bar->size());
        const int thumbGrey = qGray(image.pixel(thumb.center()));
        const int troughGrey = qGray(image.pixel(after.center()));
        EXPECT_GE(std::abs(thumbGrey - troughGrey), 40)
            << "thumb " << thumbGrey << ", trough " << troughGrey;
        // Its edge too: the thumb's outline is set off from the trough it stands in.
        const int edgeGrey = qGray(image.pixel(thumb.right(), thumb.center().y()));
        EXPECT_GE(std::abs(edgeGrey - troughGrey), 40) << "edge " << edgeGrey;
    }
}

// Lets a save fail, checks what the user and the disk are left with, and then saves again from the
// same dialog.
TEST_F(SettingsDialogTest, AFailedSaveKeepsTheDialogOpenSaysWhereAndLeavesTheOldFileWhole) {
    WriteStore(With(kDefaults, {{"NumberOfObjects", "42"}}));
    // Taken before Open, so that a write made while loading would show as well.
    const QByteArray before = IniBytes();
    Open();
    // Makes a pending change, 42 to 52, that the failed save must not lose.
    PageUp("HScroll1", 1);

    {
        FailingWrites failing;
        // If the failure could not be set up, the save would succeed and the checks below would
        // mislead. The object's scope ends right after the click, so only that save is affected.
        ASSERT_TRUE(failing.Active());
        Click("cmdOK");
    }

    EXPECT_EQ(ends_, 0);
    EXPECT_FALSE(dialog_->Ended());
    EXPECT_TRUE(dialog_->isVisible());
    // The box is dereferenced below, so a null pointer has to stop the test here.
    ASSERT_NE(dialog_->SaveErrorBox(), nullptr);
    EXPECT_TRUE(dialog_->SaveErrorBox()->isVisible());
    EXPECT_TRUE(dialog_->SaveErrorBox()->text().contains("could not be saved"));
    EXPECT_TRUE(dialog_->SaveErrorBox()->text().contains(IniPath()));
    // Compared byte for byte, so even a rewrite with the same values in another order is caught.
    EXPECT_EQ(IniBytes(), before);
    // The store's reason, then where the dialog tried to save.
    ASSERT_EQ(warnings_.size(), 2u);
    EXPECT_NE(warnings_[0].find(IniPath().toStdString()), std::string::npos);
    EXPECT_EQ(warnings_[1], "the settings could not be saved to " + IniPath().toStdString());
    EXPECT_EQ(Box("txtNumberOfObjects"), "52");  // the user's edits are still there

    // Once the store can be written again, OK saves and ends.
    dialog_->SaveErrorBox()->close();
    Click("cmdOK");
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(ReadStore()["NumberOfObjects"], "52");
}

// Settings that could not be read are not lost behind the user's back: the dialog says so as it
// opens, Enter on OK's question keeps the file, and only Yes replaces it.
TEST_F(SettingsDialogTest, UnreadableSettingsAreNoticedOnScreenAndReplacedOnlyOnYes) {
    QDir().mkpath(home_->path() + "/Glimtuck");
    const QByteArray stored("[Settings]\nNumberOfObjects=42\0\nMyOwnKey=hello\n", 45);
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(stored), stored.size());
    }
    Open();
    EXPECT_EQ(Box("txtNumberOfObjects"), "100");  // the defaults
    QTRY_VERIFY(dialog_->UnreadableNotice() != nullptr && dialog_->UnreadableNotice()->isVisible());
    EXPECT_TRUE(dialog_->UnreadableNotice()->text().contains(IniPath()));
    EXPECT_TRUE(dialog_->UnreadableNotice()->text().contains("holds a NUL byte"));
    dialog_->UnreadableNotice()->close();

    // Enter in the dialog is OK; Enter in the question is its default, No.
    QTest::keyClick(dialog_.get(), Qt::Key_Return);
    ASSERT_NE(dialog_->ReplaceQuestion(), nullptr);
    QMessageBox* question = dialog_->ReplaceQuestion();
    EXPECT_TRUE(question->isVisible());
    EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
    EXPECT_TRUE(question->text().contains(IniPath()));
    QTest::keyClick(question, Qt::Key_Return);
    QTRY_VERIFY(dialog_->ReplaceQuestion() == nullptr);
    EXPECT_EQ(IniBytes(), stored);
    EXPECT_EQ(ends_, 0);
    EXPECT_TRUE(dialog_->isVisible());

    Click("cmdOK");
    ASSERT_NE(dialog_->ReplaceQuestion(), nullptr);
    QTest::mouseClick(dialog_->ReplaceQuestion()->button(QMessageBox::Yes), Qt::LeftButton);
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(ReadStore()["NumberOfObjects"], "100");
    EXPECT_FALSE(IniBytes().contains("MyOwnKey"));
}
