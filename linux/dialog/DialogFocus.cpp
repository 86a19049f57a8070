// The tab order and the default button through Qt's focus changes.
#include "dialog/DialogFocus.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include "settings/SettingsForm.h"

namespace {

// The button that Enter presses wears the default border.
void ShowDefaultButton(const DialogControls& controls, ControlId pushed) {
    for (const ControlEntry& entry : kSettingsControls) {
        if (entry.kind != ControlKind::PushButton) continue;
        controls.As<QPushButton>(entry.id)->setDefault(entry.id == pushed);
    }
}

}  // namespace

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
