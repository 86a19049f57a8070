// The desktop snapshot over ScreenGraphics.
#include "win32/snapshot/DesktopSnapshot.h"

#include "win32/platform/ScreenGraphics.h"

// Hands a call-local ScreenGraphics to the other SnapDesktop overload and passes on only a picture
// with a bitmap.
Outcome<PictureRef> SnapDesktop() {
    ScreenGraphics layer;
    PictureRef picture = SnapDesktop(layer);
    // Tested in this order, PictureBitmap never gets an empty reference.
    if (!picture || PictureBitmap(picture) == nullptr) {
        return Outcome<PictureRef>::Failure("the desktop could not be copied");
    }
    return picture;
}
