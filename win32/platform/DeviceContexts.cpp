// The memory context: its selections undone before it goes.
#include "win32/platform/DeviceContexts.h"

// Restores the objects the context started with, which Keep recorded at the first Select of each
// kind, so later selections do not replace them.
MemoryDc::~MemoryDc() {
    if (dc_ == nullptr) return;
    if (firstPalette_ != nullptr) SelectPalette(dc_, firstPalette_, FALSE);
    if (firstFont_ != nullptr) SelectObject(dc_, firstFont_);
    if (firstBitmap_ != nullptr) SelectObject(dc_, firstBitmap_);
    DeleteDC(dc_);
}

void MemoryDc::Select(HPALETTE palette) {
    Keep(firstPalette_, SelectPalette(dc_, palette, FALSE));
    RealizePalette(dc_);
}
