// The saver's backdrop picture: owns its image (in the display's own pixel format, at the
// screen's device pixel ratio) and, from a 256-colour palette display, a copy of the palette.
#pragma once

#include <QImage>
#include <QRgb>
#include <QVector>
#include <memory>
#include <utility>

#include "ports/GraphicsLayer.h"

struct Picture final : PictureObject {
    explicit Picture(QImage image, QVector<QRgb> palette = {})
        : image(std::move(image)), palette(std::move(palette)) {}

    QImage image;
    QVector<QRgb> palette;
};

// Shared, so the window that carries a picture keeps it alive; replacing it releases the old one.
using PicturePtr = std::shared_ptr<const Picture>;

// A picture of an image from elsewhere (a pixmap of the host, a file); none for a null image.
inline PicturePtr PictureFromImage(QImage image) {
    if (image.isNull()) return nullptr;
    return std::make_shared<const Picture>(std::move(image));
}
