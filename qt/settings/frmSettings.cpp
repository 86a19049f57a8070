// The settings dialog's widgets, built from the control table, and the translation between
// them and the settings form: the form's state in, the user's actions out.
#include "qt/settings/frmSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <string>
#include <vector>

#include "app/PackedColour.h"
#include "qt/platform/ApplicationIcon.h"
#include "qt/platform/PackedQColor.h"
#include "qt/settings/DialogScrollBar.h"
#include "qt/settings/TaskbarHint.h"

namespace {

constexpr int kSunkenBorder = 2;  // pixels, each side

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QFont Face(const ControlFont& entry) {
    const QString arial = Text(kDialogFont.face);
    QFont font(Text(entry.face));
    font.setStyleHint(QFont::SansSerif);
    // A face that is not installed takes Arial's place-holder (fontconfig's metric-compatible
    // Liberation Sans) rather than whatever default sans fontconfig would substitute.
    if (font.family() != arial && !QFontInfo(font).exactMatch()) font.setFamily(arial);
    font.setPointSizeF(entry.points);
    font.setBold(entry.bold);
    return font;
}

int32_t ToPacked(const QColor& colour) {
    return PackColour(colour.red(), colour.green(), colour.blue());
}

Qt::Alignment Align(TextAlignment alignment) {
    return alignment == TextAlignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
}

void SetSunkenBorder(QFrame& frame) {
    frame.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame.setLineWidth(kSunkenBorder);
}

// The button and shift codes the form's mouse handlers take.
int16_t ButtonCode(Qt::MouseButtons buttons) {
    return int16_t((buttons.testFlag(Qt::LeftButton) ? 1 : 0) |
                   (buttons.testFlag(Qt::RightButton) ? 2 : 0) |
                   (buttons.testFlag(Qt::MiddleButton) ? 4 : 0));
}
int16_t ShiftCode(Qt::KeyboardModifiers modifiers) {
    return int16_t((modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) |
                   (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
                   (modifiers.testFlag(Qt::AltModifier) ? 4 : 0));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

ColourSwatch::ColourSwatch(QWidget* parent, bool sunkenBorder) : QFrame(parent) {
    if (sunkenBorder) SetSunkenBorder(*this);
}

void ColourSwatch::SetBackColour(int32_t packed) {
    backColour_ = FromPacked(packed);
    update();
}

void ColourSwatch::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(), backColour_);
    }
    QFrame::paintEvent(event);
}

GradientBox::GradientBox(QWidget* parent, const GradientPixels& pixels, bool sunkenBorder)
    : QFrame(parent), image_(kGradientWidth, kGradientHeight, QImage::Format_RGB32) {
    if (sunkenBorder) SetSunkenBorder(*this);
    setMouseTracking(true);
    for (int y = 0; y < kGradientHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < kGradientWidth; ++x) {
            line[x] = FromPacked(pixels[size_t(y) * kGradientWidth + size_t(x)]).rgb();
        }
    }
    // The box sizes itself to the image plus its border.
    setFixedSize(kGradientWidth + 2 * frameWidth(), kGradientHeight + 2 * frameWidth());
}

void GradientBox::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.drawImage(contentsRect().topLeft(), image_);
    }
    QFrame::paintEvent(event);
}

void GradientBox::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position() - QPointF(contentsRect().topLeft());
    if (onMouseDown)
        onMouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()), p.x(), p.y());
}

void GradientBox::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position() - QPointF(contentsRect().topLeft());
    if (onMouseMove)
        onMouseMove(ButtonCode(event->buttons()), ShiftCode(event->modifiers()), p.x(), p.y());
}

// ---------------------------------------------------------------------------------------------

frmSettings::frmSettings(Variables& variables, TextStore& store, std::function<void()> endProgram,
                         WarningSink warn, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      endProgram_(std::move(endProgram)),
      metrics_(PrimaryScreenMetrics()),
      form_(variables, store, *this, *this, std::move(warn),
            ToPacked(palette().color(QPalette::Button))) {
    setObjectName(Text(kSettingsWindow.name));
    setWindowTitle(Text(kSettingsWindow.caption));
    setFont(Face(kSettingsWindow.font));
    const QSize client(metrics_.scale.PlaceX(kSettingsWindow.clientWidth),
                       metrics_.scale.PlaceY(kSettingsWindow.clientHeight));
    if (kSettingsWindow.fixedFrame) {
        setFixedSize(client);
        setSizeGripEnabled(false);
    } else {
        resize(client);
    }
    CreateControls();
    if (!kSettingsWindow.taskbarEntry) SkipTaskbar(*this);
    form_.Form_Load();
}

frmSettings::~frmSettings() = default;

QMessageBox* frmSettings::SaveErrorBox() const {
    // Turns null by itself once the closed box is deleted, as saveError_ is a QPointer.
    return saveError_.data();
}

void frmSettings::Place(QWidget& control, const TwipsRect& twips) const {
    const PixelRect r = metrics_.scale.Edges(twips);
    control.setGeometry(r.left, r.top, r.width, r.height);
}

QWidget* frmSettings::CreateControl(const ControlEntry& entry) {
    const ControlId id = entry.id;
    switch (entry.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(Text(entry.text), this);
            label->setWordWrap(entry.wordWrap);
            label->setAlignment(Align(entry.alignment) | Qt::AlignTop);
            label->setAutoFillBackground(entry.opaque);
            label->setTextInteractionFlags(Qt::NoTextInteraction);  // no text is a link
            return label;
        }
        case ControlKind::PictureBox:
            switch (entry.picture) {
                case PictureRole::Gradient: {
                    auto* box = new GradientBox(this, form_.GradientImage(), entry.sunkenBorder);
                    box->onMouseDown = [this](int16_t button, int16_t shift, double x, double y) {
                        form_.GradientPicture_MouseDown(button, shift, x, y);
                    };
                    box->onMouseMove = [this](int16_t button, int16_t shift, double x, double y) {
                        form_.GradientPicture_MouseMove(button, shift, x, y);
                    };
                    return box;
                }
                case PictureRole::BackColour: {
                    auto* swatch = new ColourSwatch(this, entry.sunkenBorder);
                    swatch->SetBackColour(form_.BackColour(id));
                    return swatch;
                }
                case PictureRole::ApplicationIcon:
                case PictureRole::Empty: {
                    auto* picture = new QLabel(this);
                    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                    return picture;
                }
            }
            break;
        case ControlKind::CheckBox: {
            auto* check = new QCheckBox(Text(entry.text), this);
            check->setChecked(form_.Checked());
            connect(check, &QCheckBox::toggled, this,
                    [this](bool checked) { form_.UserClickedCheck(checked); });
            return check;
        }
        case ControlKind::TextBox:
            if (entry.multiLine) {
                auto* text = new QPlainTextEdit(Text(entry.text), this);
                text->setReadOnly(entry.readOnly);
                text->setVerticalScrollBarPolicy(entry.verticalScrollBar ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAsNeeded);
                text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                text->setTabChangesFocus(true);
                // Enter is the dialog's, not a line break.
                text->installEventFilter(this);
                return text;
            } else {
                auto* box = new QLineEdit(Text(entry.text), this);
                box->setReadOnly(entry.readOnly);
                box->setAlignment(Align(entry.alignment));
                return box;
            }
        case ControlKind::ScrollBar: {
            auto* bar = new DialogScrollBar(this);
            bar->setRange(entry.range.minimum, entry.range.maximum);
            bar->setValue(form_.BarValue(id));
            bar->setSingleStep(entry.smallStep);
            bar->setPageStep(entry.largeStep);
            // Only the released thumb counts: while it is dragged the box keeps the old number.
            bar->setTracking(false);
            bar->setFocusPolicy(Qt::StrongFocus);
            connect(bar, &QScrollBar::valueChanged, this,
                    [this, id](int value) { form_.UserScrolled(id, value); });
            bar->onKey = [this, id](BarKey key) { form_.UserPressedBarKey(id, key); };
            return bar;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(Text(entry.text), this);
            // Enter is the form's to decide (keyPressEvent), not the button's own.
            button->setAutoDefault(false);
            button->setDefault(entry.isDefault);
            connect(button, &QPushButton::clicked, this, [this, id] { form_.UserClicked(id); });
            return button;
        }
        case ControlKind::DropDownList: {
            auto* list = new QComboBox(this);
            list->setEditable(false);  // list only: pick, never type
            connect(list, &QComboBox::currentIndexChanged, this,
                    [this](int index) { form_.UserChoseTint(index); });
            return list;
        }
    }
    return nullptr;
}

void frmSettings::CreateControls() {
    // Created from the bottom of the stacking order up: a later child lies above an earlier
    // one, and the labels lie beneath everything.
    for (auto entry = kSettingsControls.rbegin(); entry != kSettingsControls.rend(); ++entry) {
        QWidget* control = CreateControl(*entry);
        Q_ASSERT(control != nullptr);
        control->setObjectName(Text(entry->name));
        control->setAccessibleName(Text(entry->accessibleName));
        control->setFont(Face(entry->font));
        if (!entry->tabStop) control->setFocusPolicy(Qt::NoFocus);
        if (entry->autoSize) {
            control->move(metrics_.scale.PlaceX(entry->place.left),
                          metrics_.scale.PlaceY(entry->place.top));
        } else {
            Place(*control, entry->place);
        }
        controls_[Index(entry->id)] = control;
    }

    // On Linux a screen reader takes a drop-down list's name from the label it is the buddy of;
    // its own name is its current entry.
    for (const ControlEntry& list : kSettingsControls) {
        if (list.kind != ControlKind::DropDownList) continue;
        for (const ControlEntry& label : kSettingsControls) {
            if (label.kind == ControlKind::Label && label.text == list.accessibleName)
                qobject_cast<QLabel*>(Widget(label.id))->setBuddy(Widget(list.id));
        }
    }

    QWidget* previous = nullptr;
    for (const ControlId id : kSettingsTabOrder) {
        if (previous != nullptr) setTabOrder(previous, Widget(id));
        previous = Widget(id);
    }
    Widget(kSettingsTabOrder.front())->setFocus();
    ShowDefaultButton(SettingsForm::ButtonForEnter(kSettingsTabOrder.front()));
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && (now == this || isAncestorOf(now)))
            ShowDefaultButton(SettingsForm::ButtonForEnter(IdOf(now)));
    });
}

ControlId frmSettings::IdOf(const QWidget* widget) const {
    for (const ControlEntry& entry : kSettingsControls) {
        const QWidget* control = Widget(entry.id);
        if (control != nullptr && (control == widget || control->isAncestorOf(widget)))
            return entry.id;
    }
    return ControlId::lblObjectTint;
}

void frmSettings::ShowDefaultButton(ControlId pushed) {
    for (const ControlEntry& entry : kSettingsControls) {
        if (entry.kind != ControlKind::PushButton) continue;
        qobject_cast<QPushButton*>(Widget(entry.id))->setDefault(entry.id == pushed);
    }
}

// ---------------------------------------------------------------------------------------------
// What the form asks of the window.

void frmSettings::ShowApplicationIcon(ControlId picture) {
    const QPixmap icon = QPixmap::fromImage(ApplicationIconImage());
    qobject_cast<QLabel*>(Widget(picture))->setPixmap(icon);
    setWindowIcon(QIcon(icon));
}

void frmSettings::ControlChanged(ControlId id) {
    QWidget* control = Widget(id);
    // The form has run the control's notification already: showing its value must not run it
    // again.
    const QSignalBlocker blocker(control);
    switch (Entry(id).kind) {
        case ControlKind::ScrollBar:
            qobject_cast<QScrollBar*>(control)->setValue(form_.BarValue(id));
            break;
        case ControlKind::TextBox:
            if (auto* box = qobject_cast<QLineEdit*>(control))
                box->setText(QString::fromStdString(form_.BoxText(id)));
            break;
        case ControlKind::CheckBox:
            qobject_cast<QCheckBox*>(control)->setChecked(form_.Checked());
            break;
        case ControlKind::DropDownList: {
            auto* list = qobject_cast<QComboBox*>(control);
            const std::vector<std::string>& entries = form_.TintEntries();
            if (list->count() != int(entries.size())) {
                list->clear();
                for (const std::string& entry : entries)
                    list->addItem(Text(entry));
            }
            list->setCurrentIndex(form_.TintIndex());
            break;
        }
        case ControlKind::PictureBox:
            if (auto* swatch = qobject_cast<ColourSwatch*>(control))
                swatch->SetBackColour(form_.BackColour(id));
            break;
        case ControlKind::Label:
        case ControlKind::PushButton:
            break;
    }
}

void frmSettings::ShowSaveFailed(const std::string& location) {
    // After a second failure the earlier message goes first, so the window holds one at most and
    // SaveErrorBox returns the newest.
    if (saveError_) saveError_->close();
    saveError_ = new QMessageBox(
        QMessageBox::Warning, windowTitle().trimmed(),
        tr("The settings could not be saved to\n%1\n\nCheck that this folder and file can be "
           "written, then press OK again, or press Cancel to leave without saving.")
            .arg(QString::fromStdString(location)),
        QMessageBox::Ok, this);
    // The box frees itself when closed; this also empties saveError_, so the test above never
    // meets a dangling pointer.
    saveError_->setAttribute(Qt::WA_DeleteOnClose);
    saveError_->setWindowModality(Qt::WindowModal);
    // open() returns at once, unlike exec(), so the form's handler finishes while the message
    // still blocks the dialog.
    saveError_->open();
}

void frmSettings::EndProgram(int /*status*/) {
    if (endProgram_) endProgram_();
    // Only reached when the ending returns (a test): nothing of the dialog runs any more.
    hide();
}

// ---------------------------------------------------------------------------------------------
// The window's own ways of leaving.

void frmSettings::reject() {
    // Esc takes the same path as a click on Cancel. QDialog::reject is not called, so hiding or
    // ending is left to the form.
    form_.UserClicked(kCancelButton);
}

namespace {

// Key_Return is the main key and Key_Enter the one on the keypad.
bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace

void frmSettings::keyPressEvent(QKeyEvent* event) {
    // The focused control left Enter to the dialog (a push button no longer takes it itself).
    if (IsEnter(*event)) {
        event->accept();
        form_.UserPressedEnter(IdOf(focusWidget()));
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmSettings::eventFilter(QObject* watched, QEvent* event) {
    // The notice box would take Enter as a line break.
    if (event->type() == QEvent::KeyPress && IsEnter(*static_cast<QKeyEvent*>(event))) {
        form_.UserPressedEnter(IdOf(qobject_cast<QWidget*>(watched)));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmSettings::closeEvent(QCloseEvent* event) {
    event->accept();
    // QDialog's own closeEvent is not called, since it would go through reject() and so count as a
    // click on Cancel. Closing the window goes straight to the form's unloading.
    form_.Unload();
}
