// Splitting a packed colour back into its red, green and blue components.
#pragma once

#include <array>
#include <cstdint>

// c mod 256, (c div 256) mod 256, (c div 65536) mod 256 with truncating division and a
// remainder that takes the sign of the dividend, exactly as C++ defines / and %.
constexpr std::array<int16_t, 3> SplitColor(int32_t c) {
    constexpr int32_t kByte = 256;
    return {static_cast<int16_t>(c % kByte), static_cast<int16_t>((c / kByte) % kByte),
            static_cast<int16_t>((c / (kByte * kByte)) % kByte)};
}
