// The settings dialog's controls: built from the control table (each control's kind, texts,
// font, place and stacking, its first value from the settings form, and what the user does to it
// wired to the form's handlers), then found by control id.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <array>
#include <string_view>

#include "geometry/Twips.h"
#include "settings/SettingsControls.h"

class QDialog;
class QObject;
class SettingsForm;

class DialogControls {
public:
    QWidget* operator[](ControlId id) const { return widgets_[Index(id)]; }
    template <typename Widget>
    Widget* As(ControlId id) const {
        return qobject_cast<Widget*>((*this)[id]);
    }
    void Set(ControlId id, QWidget* widget) { widgets_[Index(id)] = widget; }

    // The control a widget is, or holds; a label's when none.
    ControlId IdOf(const QWidget* widget) const;

private:
    std::array<QWidget*, kControlCount> widgets_{};
};

// Every control of the table on the dialog, placed at the scale's pixels. Multi-line text boxes
// hand their keys to enterFilter first, so Enter stays the dialog's.
DialogControls CreateControls(QDialog& dialog, SettingsForm& form, const PixelScale& scale,
                              QObject& enterFilter);

// A font of the control table as Qt draws it: the face asked for by name; a face that is not
// installed takes Arial's place-holder.
QFont DialogFont(const ControlFont& entry);

// The control table's texts (UTF-8 views) as Qt strings.
inline QString TableText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
