// DIB sections.
#include "win32/platform/DibSection.h"

#include <cstdint>

BITMAPINFO TopDownBitmapInfo(PixelSize size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -size.height;  // negative: the first row is the top one
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

DibSection::DibSection(PixelSize size) {
    const BITMAPINFO info = TopDownBitmapInfo(size);
    void* bits = nullptr;
    // With RGB colours the context is not read: no palette to take the colours from.
    bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap_ == nullptr || bits == nullptr) {
        bitmap_.reset();
        return;
    }
    pixels_ = Canvas{static_cast<uint32_t*>(bits), size.width, size.height, size.width};
}
