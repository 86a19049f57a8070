// A font of the control table as Qt draws it.
#pragma once

#include <QFont>

#include "settings/SettingsControls.h"

// The face asked for by name; a face that is not installed takes Arial's place-holder.
QFont DialogFont(const ControlFont& entry);
