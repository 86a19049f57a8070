// Copies the screen into a picture for the saver's backdrop.
#pragma once

#include "snapshot/Picture.h"

// A picture of the whole desktop, or none when the platform cannot copy the screen.
PicturePtr SnapDesktop();
