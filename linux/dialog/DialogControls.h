// The settings dialog's widgets by control id, one for each entry of the control table.
#pragma once

#include <QWidget>
#include <array>

#include "settings/SettingsControls.h"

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
