// One Qt widget for each kind of control in the table, found again by id, with its font.
#include "dialog/DialogControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "dialog/ColourBoxes.h"
#include "dialog/DialogScrollBar.h"
#include "settings/SettingsForm.h"

namespace {

Qt::Alignment Align(TextAlignment alignment) {
    return alignment == TextAlignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
}

QWidget* CreatePicture(QDialog& dialog, SettingsForm& form, const ControlEntry& entry) {
    switch (entry.picture) {
        case PictureRole::Gradient: {
            auto* box = new GradientBox(&dialog, form.GradientImage(), entry.sunkenBorder);
            box->onMouseDown = [&form](int16_t button, int16_t shift, double x, double y) {
                form.GradientPicture_MouseDown(button, shift, x, y);
            };
            box->onMouseMove = [&form](int16_t button, int16_t shift, double x, double y) {
                form.GradientPicture_MouseMove(button, shift, x, y);
            };
            return box;
        }
        case PictureRole::BackColour: {
            auto* swatch = new ColourSwatch(&dialog, entry.sunkenBorder);
            swatch->SetBackColour(form.BackColour(entry.id));
            return swatch;
        }
        case PictureRole::ApplicationIcon:
        case PictureRole::Empty: {
            auto* picture = new QLabel(&dialog);
            picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return picture;
        }
    }
    return nullptr;
}

QWidget* CreateControl(QDialog& dialog, SettingsForm& form, const ControlEntry& entry,
                       QObject& enterFilter) {
    const ControlId id = entry.id;
    switch (entry.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(TableText(entry.text), &dialog);
            label->setWordWrap(entry.wordWrap);
            label->setAlignment(Align(entry.alignment) | Qt::AlignTop);
            label->setAutoFillBackground(entry.opaque);
            label->setTextInteractionFlags(Qt::NoTextInteraction);  // no text is a link
            return label;
        }
        case ControlKind::PictureBox:
            return CreatePicture(dialog, form, entry);
        case ControlKind::CheckBox: {
            auto* check = new QCheckBox(TableText(entry.text), &dialog);
            check->setChecked(form.Checked());
            QObject::connect(check, &QCheckBox::toggled, &dialog,
                             [&form](bool checked) { form.UserClickedCheck(checked); });
            return check;
        }
        case ControlKind::TextBox:
            if (entry.multiLine) {
                auto* text = new QPlainTextEdit(TableText(entry.text), &dialog);
                text->setReadOnly(entry.readOnly);
                text->setVerticalScrollBarPolicy(entry.verticalScrollBar ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAsNeeded);
                text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                text->setTabChangesFocus(true);
                // Enter is the dialog's, not a line break.
                text->installEventFilter(&enterFilter);
                return text;
            } else {
                auto* box = new QLineEdit(TableText(entry.text), &dialog);
                box->setReadOnly(entry.readOnly);
                box->setAlignment(Align(entry.alignment));
                return box;
            }
        case ControlKind::ScrollBar: {
            auto* bar = new DialogScrollBar(&dialog);
            bar->setRange(entry.range.minimum, entry.range.maximum);
            bar->setValue(form.BarValue(id));
            bar->setSingleStep(entry.smallStep);
            bar->setPageStep(entry.largeStep);
            // Only the released thumb counts: while it is dragged the box keeps the old number.
            bar->setTracking(false);
            bar->setFocusPolicy(Qt::StrongFocus);
            QObject::connect(bar, &QScrollBar::valueChanged, &dialog,
                             [&form, id](int value) { form.UserScrolled(id, value); });
            bar->onKey = [&form, id](BarKey key) { form.UserPressedBarKey(id, key); };
            return bar;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(TableText(entry.text), &dialog);
            // Enter is the form's to decide (the dialog's keyPressEvent), not the button's own.
            button->setAutoDefault(false);
            button->setDefault(entry.isDefault);
            QObject::connect(button, &QPushButton::clicked, &dialog,
                             [&form, id] { form.UserClicked(id); });
            return button;
        }
        case ControlKind::DropDownList: {
            auto* list = new QComboBox(&dialog);
            list->setEditable(false);  // list only: pick, never type
            QObject::connect(list, &QComboBox::currentIndexChanged, &dialog,
                             [&form](int index) { form.UserChoseTint(index); });
            return list;
        }
    }
    return nullptr;
}

}  // namespace

DialogControls CreateControls(QDialog& dialog, SettingsForm& form, const PixelScale& scale,
                              QObject& enterFilter) {
    DialogControls controls;
    // Created from the bottom of the stacking order up: a later child lies above an earlier
    // one, and the labels lie beneath everything.
    for (auto entry = kSettingsControls.rbegin(); entry != kSettingsControls.rend(); ++entry) {
        QWidget* control = CreateControl(dialog, form, *entry, enterFilter);
        Q_ASSERT(control != nullptr);
        control->setObjectName(TableText(entry->name));
        control->setAccessibleName(TableText(entry->accessibleName));
        control->setFont(DialogFont(entry->font));
        if (!entry->tabStop) control->setFocusPolicy(Qt::NoFocus);
        if (entry->autoSize) {
            control->move(scale.PlaceX(entry->place.left), scale.PlaceY(entry->place.top));
        } else {
            const PixelRect r = scale.Edges(entry->place);
            control->setGeometry(r.left, r.top, r.width, r.height);
        }
        controls.Set(entry->id, control);
    }

    // On Linux a screen reader takes a drop-down list's name from the label it is the buddy of;
    // its own name is its current entry.
    for (const ControlEntry& list : kSettingsControls) {
        if (list.kind != ControlKind::DropDownList) continue;
        for (const ControlEntry& label : kSettingsControls) {
            if (label.kind == ControlKind::Label && label.text == list.accessibleName)
                controls.As<QLabel>(label.id)->setBuddy(controls[list.id]);
        }
    }
    return controls;
}

ControlId DialogControls::IdOf(const QWidget* widget) const {
    for (const ControlEntry& entry : kSettingsControls) {
        const QWidget* control = (*this)[entry.id];
        if (control != nullptr && (control == widget || control->isAncestorOf(widget)))
            return entry.id;
    }
    return ControlId::lblObjectTint;
}

QFont DialogFont(const ControlFont& entry) {
    const QString arial = TableText(kDialogFont.face);
    QFont font(TableText(entry.face));
    font.setStyleHint(QFont::SansSerif);
    // A face that is not installed takes Arial's place-holder (fontconfig's metric-compatible
    // Liberation Sans) rather than whatever default sans fontconfig would substitute.
    if (font.family() != arial && !QFontInfo(font).exactMatch()) font.setFamily(arial);
    font.setPointSizeF(entry.points);
    font.setBold(entry.bold);
    return font;
}
