// Finding a widget's control.
#include "dialog/DialogControls.h"

ControlId DialogControls::IdOf(const QWidget* widget) const {
    for (const ControlEntry& entry : kSettingsControls) {
        const QWidget* control = (*this)[entry.id];
        if (control != nullptr && (control == widget || control->isAncestorOf(widget)))
            return entry.id;
    }
    return ControlId::lblObjectTint;
}
