// Packed colours (red in the lowest byte) as GDI colours, which keep red there too.
#pragma once

#include <windows.h>

#include <cstdint>

inline COLORREF FromPacked(int32_t packed) {
    return static_cast<COLORREF>(packed) & 0xFFFFFF;
}
