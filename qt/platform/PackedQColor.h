// Packed colours (red in the lowest byte) as Qt colours.
#pragma once

#include <QColor>
#include <cstdint>

inline QColor FromPacked(int32_t packed) {
    return QColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}
