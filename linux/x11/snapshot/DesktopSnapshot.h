// The desktop snapshot on this platform: SnapDesktop over the screen's real graphics layer.
#pragma once

#include <string>

#include "app/Outcome.h"
#include "saver/DesktopModule.h"
#include "x11/platform/Picture.h"

class QScreen;

// A picture of the whole desktop (of screen, or the primary one), never null; or the reason
// the platform cannot copy the screen.
Outcome<PicturePtr> SnapDesktop(QScreen* screen = nullptr);

// The same over any layer whose pictures are Pictures.
PicturePtr SnapDesktopPicture(GraphicsLayer& layer);
