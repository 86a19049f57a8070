// Packed colours: red in the lowest byte, green in the next, blue in the third.
#pragma once

#include <cstdint>

// Components above 255 count as 255; negative ones (only a hand-edited store has them) as 0.
constexpr int32_t ClampComponent(int value) {
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

constexpr int32_t PackColour(int red, int green, int blue) {
    return ClampComponent(red) | (ClampComponent(green) << 8) | (ClampComponent(blue) << 16);
}
