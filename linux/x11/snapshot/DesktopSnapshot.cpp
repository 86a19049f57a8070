// The desktop snapshot over the screen's graphics layer, with the reason when there is none.
#include "x11/snapshot/DesktopSnapshot.h"

#include "x11/platform/ScreenGraphics.h"

PicturePtr SnapDesktopPicture(GraphicsLayer& layer) {
    PicturePtr picture = std::dynamic_pointer_cast<const Picture>(SnapDesktop(layer));
    if (picture && picture->image.isNull()) return nullptr;
    return picture;
}

Outcome<PicturePtr> SnapDesktop(QScreen* screen) {
    ScreenGraphics layer(screen);
    if (PicturePtr picture = SnapDesktopPicture(layer)) return picture;
    const Status& copy = layer.FirstError();
    return Outcome<PicturePtr>::Failure(copy ? "the screen copy came back empty" : copy.Reason());
}
