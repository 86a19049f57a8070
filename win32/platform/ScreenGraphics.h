// The snapshot's graphics layer made of the real GDI and OLE calls: the desktop window's
// context, memory contexts, compatible bitmaps, the system palette and an OLE picture that owns
// bitmap and palette.
#pragma once

#include <windows.h>

#include "ports/GraphicsLayer.h"

class ScreenGraphics final : public GraphicsLayer {
public:
    GraphicsHandle GetDesktopWindow() override;
    // The primary monitor, where the desktop context's origin lies, at the screen's DPI.
    ScreenTwips Screen() override;
    GraphicsHandle GetWindowDC(GraphicsHandle window) override;
    GraphicsHandle CreateCompatibleDC(GraphicsHandle dc) override;
    GraphicsHandle CreateCompatibleBitmap(GraphicsHandle dc, std::int32_t width,
                                          std::int32_t height) override;
    GraphicsHandle SelectObject(GraphicsHandle dc, GraphicsHandle object) override;
    std::int32_t GetDeviceCaps(GraphicsHandle dc, std::int32_t index) override;
    std::uint32_t GetSystemPaletteEntries(GraphicsHandle dc, std::uint32_t start,
                                          std::uint32_t count, PaletteEntry* entries) override;
    GraphicsHandle CreatePalette(const LogicalPalette& palette) override;
    GraphicsHandle SelectPalette(GraphicsHandle dc, GraphicsHandle palette,
                                 bool forceBackground) override;
    std::uint32_t RealizePalette(GraphicsHandle dc) override;
    bool BitBlt(GraphicsHandle destination, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, GraphicsHandle source, std::int32_t sourceX,
                std::int32_t sourceY, std::uint32_t operation) override;
    bool DeleteDC(GraphicsHandle dc) override;
    int ReleaseDC(GraphicsHandle window, GraphicsHandle dc) override;
    PictureRef OleCreatePictureIndirect(const PictureDescription& description,
                                        const InterfaceId& iid, bool own) override;
    PictureRef QueryInterface(const PictureRef& object, const InterfaceId& iid) override;
};

// The picture's bitmap and palette (none for a picture of another layer or without one), for
// painting it; the picture keeps owning them.
HBITMAP PictureBitmap(const PictureRef& picture);
HPALETTE PicturePalette(const PictureRef& picture);

// Window-system handles are 32 bits wide in value even in 64-bit processes, so they travel in
// the layer's 32-bit handles and are sign-extended back.
template <class Handle>
Handle ToNative(GraphicsHandle handle) {
    return reinterpret_cast<Handle>(
        static_cast<INT_PTR>(static_cast<std::int32_t>(handle)));  // NOLINT: sign extension
}
GraphicsHandle FromNative(const void* handle);
