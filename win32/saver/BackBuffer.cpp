// The back buffer and its copies to the window.
#include "win32/saver/BackBuffer.h"

#include <algorithm>
#include <string>

namespace {

RECT RectOf(const PixelRect& r) {
    return RECT{r.left, r.top, r.left + r.width, r.top + r.height};
}

}  // namespace

BackBuffer::BackBuffer(PixelSize size) : size_{std::max(1, size.width), std::max(1, size.height)} {}

Status BackBuffer::Make() {
    if (Made()) return Succeeded();
    DibSection dib(size_);
    auto dc = std::make_unique<MemoryDc>();
    if (!dib || !*dc) {
        return Status::Failure("the saver window's back buffer (" + std::to_string(size_.width) +
                               " x " + std::to_string(size_.height) + " pixels) could not be made");
    }
    dib_ = std::move(dib);
    dc->Select(dib_.Bitmap());
    dc_ = std::move(dc);
    return Succeeded();
}

void BackBuffer::CopyTo(HDC window, const RECT& part) const {
    if (!Made()) return;
    BitBlt(window, part.left, part.top, part.right - part.left, part.bottom - part.top, Dc(),
           part.left, part.top, SRCCOPY);
}

void BackBuffer::CopyTo(HDC window, const std::vector<PixelRect>& parts) const {
    // One copy per part: a clip region of many parts costs Wine more to build and walk than the
    // copies themselves.
    for (const PixelRect& part : parts)
        CopyTo(window, RectOf(part));
}
