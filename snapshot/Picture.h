// A picture that owns its image (and, on a palette display, a copy of the palette).
#pragma once

#include <QImage>
#include <QVector>
#include <QRgb>
#include <memory>

struct Picture {
    QImage image;
    QVector<QRgb> palette;
};

// Shared, so the window that carries a picture keeps it alive; replacing it releases the old one.
using PicturePtr = std::shared_ptr<const Picture>;
