// Focus in the settings dialog: the table's tab order, the first control focused, and the
// default border kept on the button that Enter would press from the focused control.
#pragma once

#include "dialog/DialogControls.h"

class QDialog;

// Sets it up once the controls exist; the border follows the focus for the dialog's life.
// controls must live as long as the dialog.
void FollowDialogFocus(QDialog& dialog, const DialogControls& controls);
