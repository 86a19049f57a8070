// Builds the settings dialog's widgets from the control table: each control's kind, texts,
// font, place and stacking, its first value from the settings form, and what the user does to it
// wired to the form's handlers.
#pragma once

#include "geometry/Twips.h"
#include "dialog/DialogControls.h"

class QDialog;
class QObject;
class SettingsForm;

// Every control of the table on the dialog, placed at the scale's pixels. Multi-line text boxes
// hand their keys to enterFilter first, so Enter stays the dialog's.
DialogControls CreateControls(QDialog& dialog, SettingsForm& form, const PixelScale& scale,
                              QObject& enterFilter);
