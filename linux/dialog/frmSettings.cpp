// The settings dialog's window and the translation between its widgets and the settings form:
// the form's state in, the user's actions out.
#include "dialog/frmSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <vector>

#include "app/PackedColour.h"
#include "dialog/ColourBoxes.h"
#include "qtlayer/ApplicationIcon.h"
#include "qtlayer/X11Connection.h"

namespace {

// The button that Enter presses wears the default border.
void ShowDefaultButton(const DialogControls& controls, ControlId pushed) {
    for (const ControlEntry& entry : kSettingsControls) {
        if (entry.kind != ControlKind::PushButton) continue;
        controls.As<QPushButton>(entry.id)->setDefault(entry.id == pushed);
    }
}

int32_t ToPacked(const QColor& colour) {
    return PackColour(colour.red(), colour.green(), colour.blue());
}

bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// The table's tab order, the first control focused, and the default border kept on the button
// that Enter would press from the focused control, for the dialog's life.
void FollowDialogFocus(QDialog& dialog, const DialogControls& controls) {
    QWidget* previous = nullptr;
    for (const ControlId id : kSettingsTabOrder) {
        if (previous != nullptr) QWidget::setTabOrder(previous, controls[id]);
        previous = controls[id];
    }
    controls[kSettingsTabOrder.front()]->setFocus();
    ShowDefaultButton(controls, SettingsForm::ButtonForEnter(kSettingsTabOrder.front()));
    QObject::connect(
        qApp, &QApplication::focusChanged, &dialog, [&dialog, &controls](QWidget*, QWidget* now) {
            if (now != nullptr && (now == &dialog || dialog.isAncestorOf(now))) {
                ShowDefaultButton(controls, SettingsForm::ButtonForEnter(controls.IdOf(now)));
            }
        });
}

}  // namespace

frmSettings::frmSettings(Variables& variables, TextStore& store, std::function<void()> endProgram,
                         WarningSink warn, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      endProgram_(std::move(endProgram)),
      warn_(warn),
      metrics_(PrimaryScreenMetrics()),
      form_(variables, store, *this, *this, std::move(warn),
            ToPacked(palette().color(QPalette::Button))) {
    setObjectName(TableText(kSettingsWindow.name));
    setWindowTitle(TableText(kSettingsWindow.caption));
    setFont(DialogFont(kSettingsWindow.font));
    const QSize client(metrics_.scale.PlaceX(kSettingsWindow.clientWidth),
                       metrics_.scale.PlaceY(kSettingsWindow.clientHeight));
    if (kSettingsWindow.fixedFrame) {
        setFixedSize(client);
        setSizeGripEnabled(false);
    } else {
        resize(client);
    }
    controls_ = CreateControls(*this, form_, metrics_.scale, *this);
    FollowDialogFocus(*this, controls_);
    if (!kSettingsWindow.taskbarEntry) SkipTaskbar(*this);
    form_.Form_Load();
}

frmSettings::~frmSettings() = default;

QMessageBox* frmSettings::SaveErrorBox() const {
    return saveError_.data();
}

QMessageBox* frmSettings::UnreadableNotice() const {
    return unreadableNotice_.data();
}

QMessageBox* frmSettings::ReplaceQuestion() const {
    return replaceQuestion_.data();
}

// ---------------------------------------------------------------------------------------------
// What the form asks of the window.

void frmSettings::ShowApplicationIcon(ControlId picture) {
    const QPixmap icon = QPixmap::fromImage(ApplicationIconImage(warn_));
    controls_.As<QLabel>(picture)->setPixmap(icon);
    setWindowIcon(QIcon(icon));
}

void frmSettings::ControlChanged(ControlId id) {
    QWidget* control = controls_[id];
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
                    list->addItem(TableText(entry));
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
    if (saveError_) saveError_->close();
    saveError_ = new QMessageBox(
        QMessageBox::Warning, windowTitle().trimmed(),
        tr("The settings could not be saved to\n%1\n\nCheck that this folder and file can be "
           "written, then press OK again, or press Cancel to leave without saving.")
            .arg(QString::fromStdString(location)),
        QMessageBox::Ok, this);
    saveError_->setAttribute(Qt::WA_DeleteOnClose);
    saveError_->setWindowModality(Qt::WindowModal);
    saveError_->open();
}

void frmSettings::ShowStoreUnreadable(const std::string& notice) {
    if (unreadableNotice_) unreadableNotice_->close();
    unreadableNotice_ = new QMessageBox(QMessageBox::Warning, windowTitle().trimmed(),
                                        QString::fromStdString(notice), QMessageBox::Ok, this);
    unreadableNotice_->setAttribute(Qt::WA_DeleteOnClose);
    unreadableNotice_->setWindowModality(Qt::WindowModal);
    // The form loads before the dialog shows: the notice opens over it once it does.
    if (isVisible()) unreadableNotice_->open();
}

void frmSettings::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (unreadableNotice_ && !unreadableNotice_->isVisible()) {
        QMessageBox* notice = unreadableNotice_.data();
        QTimer::singleShot(0, notice, [notice] { notice->open(); });
    }
}

void frmSettings::AskToReplaceStore(const std::string& question) {
    if (replaceQuestion_) return;  // already asking
    replaceQuestion_ =
        new QMessageBox(QMessageBox::Question, windowTitle().trimmed(),
                        QString::fromStdString(question), QMessageBox::Yes | QMessageBox::No, this);
    replaceQuestion_->setDefaultButton(QMessageBox::No);  // Enter keeps the file
    replaceQuestion_->setEscapeButton(QMessageBox::No);
    replaceQuestion_->setAttribute(Qt::WA_DeleteOnClose);
    replaceQuestion_->setWindowModality(Qt::WindowModal);
    connect(replaceQuestion_.data(), &QMessageBox::finished, this,
            [this](int answer) { form_.ReplaceStoreAnswered(answer == QMessageBox::Yes); });
    replaceQuestion_->open();
}

void frmSettings::EndProgram(int /*status*/) {
    if (endProgram_) endProgram_();
    // Only reached when the ending returns (a test): nothing of the dialog runs any more.
    hide();
}

// ---------------------------------------------------------------------------------------------
// The window's own ways of leaving, and Enter.

void frmSettings::reject() {
    form_.UserClicked(kCancelButton);
}

void frmSettings::keyPressEvent(QKeyEvent* event) {
    // The focused control left Enter to the dialog (a push button no longer takes it itself).
    if (IsEnter(*event)) {
        event->accept();
        form_.UserPressedEnter(controls_.IdOf(focusWidget()));
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmSettings::eventFilter(QObject* watched, QEvent* event) {
    // The notice box would take Enter as a line break.
    if (event->type() == QEvent::KeyPress && IsEnter(*static_cast<QKeyEvent*>(event))) {
        form_.UserPressedEnter(controls_.IdOf(qobject_cast<QWidget*>(watched)));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmSettings::closeEvent(QCloseEvent* event) {
    event->accept();
    form_.Unload();
}
