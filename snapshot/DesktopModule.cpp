// The desktop snapshot (not yet available: no picture, so the back colour shows).
#include "snapshot/DesktopModule.h"

PicturePtr SnapDesktop() { return nullptr; }
