// The desktop snapshot on this platform: SnapDesktop over the screen's real graphics layer.
#pragma once

#include <string>

#include "snapshot/DesktopModule.h"
#include "qt/snapshot/Picture.h"

class QScreen;

// A picture of the whole desktop (of screen, or the primary one), or none when the platform
// cannot copy the screen; then failure, when given, says why.
PicturePtr SnapDesktop(std::string* failure, QScreen* screen = nullptr);

// The same over any layer whose pictures are Pictures.
PicturePtr SnapDesktopPicture(GraphicsLayer& layer);
