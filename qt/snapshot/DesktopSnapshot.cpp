// The desktop snapshot over the screen's graphics layer, with the reason when there is none.
#include "qt/snapshot/DesktopSnapshot.h"

#include "qt/platform/ScreenGraphics.h"

PicturePtr SnapDesktopPicture(GraphicsLayer& layer) {
    PicturePtr picture = std::dynamic_pointer_cast<const Picture>(SnapDesktop(layer));
    if (picture && picture->image.isNull()) return nullptr;
    return picture;
}

Outcome<PicturePtr> SnapDesktop(QScreen* screen) {
    ScreenGraphics layer(screen);
    PicturePtr picture = SnapDesktopPicture(layer);
    if (picture) return picture;
    return Outcome<PicturePtr>::Failure(
        layer.Failure().empty() ? std::string("the screen copy came back empty") : layer.Failure());
}
