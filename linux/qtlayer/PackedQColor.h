// Packed colours (red in the lowest byte) as Qt colours, unpacked by the core's rule.
#pragma once

#include <QColor>
#include <cstdint>

#include "paint/Canvas.h"

inline QColor FromPacked(int32_t packed) {
    return QColor(QRgb(PixelOfPacked(packed)));  // QColor takes an RGB value as opaque
}
