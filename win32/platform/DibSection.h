// A top-down 32-bit DIB section: a bitmap GDI draws into whose pixels the front end reads and
// writes in memory as a Canvas.
#pragma once

#include <windows.h>

#include "geometry/Pixels.h"
#include "paint/Canvas.h"
#include "win32/platform/UniqueHandle.h"

// The header of a top-down 32-bit image without a colour table.
BITMAPINFO TopDownBitmapInfo(PixelSize size);

class DibSection {
public:
    // None: no bitmap, no pixels.
    DibSection() = default;
    // Of this size; none when GDI cannot make it.
    explicit DibSection(PixelSize size);

    explicit operator bool() const { return bitmap_ != nullptr && pixels_.bits != nullptr; }
    HBITMAP Bitmap() const { return bitmap_.get(); }
    // GDI work on the bitmap must be flushed (GdiFlush) before its pixels are read.
    const Canvas& Pixels() const { return pixels_; }

private:
    UniqueBitmap bitmap_;
    Canvas pixels_;
};
