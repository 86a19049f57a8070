// The backdrop's pixels.
#include "win32/saver/Backdrop.h"

#include <utility>

#include "paint/Canvas.h"
#include "win32/platform/DeviceContexts.h"
#include "win32/platform/ScreenGraphics.h"

void Backdrop::SetPicture(PictureRef picture) {
    picture_ = DibSection();  // releases the earlier one
    HBITMAP bitmap = picture ? PictureBitmap(picture) : nullptr;
    if (bitmap == nullptr) return;
    BITMAP info{};
    if (GetObjectW(bitmap, sizeof(info), &info) == 0) return;
    DibSection pixels(PixelSize{info.bmWidth, info.bmHeight});
    {
        // The bitmap leaves its context before its picture may delete it.
        MemoryDc from;
        MemoryDc to;
        if (!pixels || !from || !to) return;
        if (HPALETTE palette = PicturePalette(picture)) from.Select(palette);
        from.Select(bitmap);
        to.Select(pixels.Bitmap());
        if (!BitBlt(to.Get(), 0, 0, info.bmWidth, info.bmHeight, from.Get(), 0, 0, SRCCOPY)) return;
        GdiFlush();
    }
    picture_ = std::move(pixels);
}

BackdropPixels Backdrop::Pixels() const {
    BackdropPixels pixels{PixelOfPacked(colour_), {}};
    if (picture_) pixels.picture = PlacedPixels{picture_.Pixels(), origin_};
    return pixels;
}
