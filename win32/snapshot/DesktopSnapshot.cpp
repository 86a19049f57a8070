// The desktop snapshot over ScreenGraphics, and entering and leaving COM.
#include "win32/snapshot/DesktopSnapshot.h"

#include <objbase.h>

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

ComApartment::~ComApartment() {
    if (started_) CoUninitialize();
}

Status ComApartment::Start() {
    if (started_) return Succeeded();
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return Status::Failure("the picture library (COM) could not start");
    }
    started_ = true;
    return Succeeded();
}
