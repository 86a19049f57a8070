// The backdrop through GDI.
#include "win32/saver/Backdrop.h"

#include <utility>

#include "paint/Canvas.h"
#include "win32/platform/PackedColorRef.h"
#include "win32/platform/ScreenGraphics.h"

// Paints a picture at an offset with a solid colour around it. SetPicture keeps the bitmap
// selected in a memory context, from which Paint copies. The context and size are set only after
// every step has worked, so a failure leaves the size zero and Paint uses the colour alone.
void Backdrop::SetPicture(PictureRef picture) {
    // The bitmap leaves our context before its picture may delete it.
    pictureDc_.reset();
    pictureSize_ = SIZE{};
    picture_ = std::move(picture);  // releases the earlier one
    HBITMAP bitmap = picture_ ? PictureBitmap(picture_) : nullptr;
    if (bitmap == nullptr) return;
    BITMAP info{};
    if (GetObjectW(bitmap, sizeof(info), &info) == 0) return;
    auto dc = std::make_unique<MemoryDc>();
    if (!*dc) return;
    if (HPALETTE palette = PicturePalette(picture_)) dc->Select(palette);
    dc->Select(bitmap);
    pictureDc_ = std::move(dc);
    pictureSize_ = SIZE{info.bmWidth, info.bmHeight};
}

uint32_t Backdrop::ColourPixel() const {
    return PixelOfPacked(colour_);
}

void Backdrop::Paint(HDC dc, const RECT& part) const {
    const RECT pictureArea{origin_.x, origin_.y, origin_.x + pictureSize_.cx,
                           origin_.y + pictureSize_.cy};
    RECT shown{};
    const bool hasPicture = HasPicture() && IntersectRect(&shown, &pictureArea, &part);
    // The fill is skipped when the picture covers the whole part, which spares drawing those
    // pixels twice.
    if (!hasPicture || !EqualRect(&shown, &part)) {
        SetBkColor(dc, FromPacked(colour_));
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &part, nullptr, 0, nullptr);
    }
    if (hasPicture) {
        // With the origin at (100, 50), a part starting at (150, 80) copies from picture pixel
        // (50, 30).
        BitBlt(dc, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top,
               pictureDc_->Get(), shown.left - pictureArea.left, shown.top - pictureArea.top,
               SRCCOPY);
    }
}
