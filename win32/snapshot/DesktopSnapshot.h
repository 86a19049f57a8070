// The desktop snapshot on Windows: SnapDesktop over the real GDI and OLE layer.
#pragma once

#include "app/Outcome.h"
#include "ports/GraphicsLayer.h"
#include "saver/DesktopModule.h"

// A picture of the whole desktop that holds a bitmap; or the reason there is none.
Outcome<PictureRef> SnapDesktop();
