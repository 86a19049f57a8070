// The saver window's back buffer: a 32-bit DIB the size of the window in a memory context,
// composed in memory and copied to the window with GDI. A hidden window never needs one, so it
// is made when first asked for.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "app/Outcome.h"
#include "geometry/Pixels.h"
#include "paint/Canvas.h"
#include "win32/platform/DeviceContexts.h"
#include "win32/platform/DibSection.h"

class BackBuffer {
public:
    explicit BackBuffer(PixelSize size);

    // Makes the buffer, when it is not made yet; the reason when it cannot be.
    Status Make();
    bool Made() const { return dc_ != nullptr; }
    // The memory context, with the buffer selected; none before Make.
    HDC Dc() const { return dc_ ? dc_->Get() : nullptr; }
    // GDI work on the buffer must be flushed before its pixels are used.
    const Canvas& Pixels() const { return dib_.Pixels(); }

    // Copies one part to the same place of a window's context.
    void CopyTo(HDC window, const RECT& part) const;
    // Copies the parts, which may overlap, each to the same place of a window's context.
    void CopyTo(HDC window, const std::vector<PixelRect>& parts) const;

private:
    PixelSize size_;
    DibSection dib_;
    std::unique_ptr<MemoryDc> dc_;  // declared after the bitmap it holds, so it goes first
};
