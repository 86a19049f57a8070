// The back buffer and its copies to the window.
#include "win32/saver/BackBuffer.h"

#include <algorithm>
#include <string>

#include "win32/platform/UniqueHandle.h"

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

void BackBuffer::CopyTo(HDC window, const std::vector<PixelRect>& parts) {
    if (!Made() || parts.empty()) return;
    PixelRect bounds = parts.front();
    for (const PixelRect& part : parts)
        bounds = bounds.United(part);
    // The parts as they are make a region: its header, then the rectangles.
    regionData_.resize(sizeof(RGNDATAHEADER) + parts.size() * sizeof(RECT));
    auto* data = reinterpret_cast<RGNDATA*>(regionData_.data());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(parts.size());
    data->rdh.nRgnSize = static_cast<DWORD>(parts.size() * sizeof(RECT));
    data->rdh.rcBound = RectOf(bounds);
    auto* rects = reinterpret_cast<RECT*>(data->Buffer);
    for (size_t i = 0; i < parts.size(); ++i)
        rects[i] = RectOf(parts[i]);
    const UniqueRegion clip(ExtCreateRegion(nullptr, static_cast<DWORD>(regionData_.size()), data));
    if (clip == nullptr) {
        for (const PixelRect& part : parts)
            CopyTo(window, RectOf(part));
        return;
    }
    SelectClipRgn(window, clip.get());
    CopyTo(window, RectOf(bounds));
    SelectClipRgn(window, nullptr);
}
