// Qt's images and colours as the core's pixels: a 32-bit image's rows as a canvas, a packed
// colour (red in the lowest byte) as a Qt colour by the core's rule, and the memory of large
// images handed back once they are freed.
#pragma once

#include <QColor>
#include <QImage>
#include <cstdint>

#include "paint/Canvas.h"

// The image must hold 32-bit pixels (RGB32, ARGB32 or its premultiplied form).
inline ConstCanvas PixelsOf(const QImage& image) {
    return ConstCanvas(reinterpret_cast<const uint32_t*>(image.constBits()), image.width(),
                       image.height(), image.bytesPerLine() / 4);
}
// Writable: the image is detached from any copy it shares its pixels with.
inline Canvas CanvasOf(QImage& image) {
    return Canvas{reinterpret_cast<uint32_t*>(image.bits()), image.width(), image.height(),
                  image.bytesPerLine() / 4};
}

inline QColor FromPacked(int32_t packed) {
    return QColor(QRgb(PixelOfPacked(packed)));  // QColor takes an RGB value as opaque
}

// Large images freed (a screen's copy, its transfer) leave the allocator's heaps resident until
// they are handed back to the system.
void ReturnFreedMemory();
