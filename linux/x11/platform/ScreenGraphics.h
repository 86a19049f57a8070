// The graphics layer on Qt 6 and X11: the desktop's device context is the screen, in the
// toolkit's pixels; bitmaps keep the display's pixel format at full device resolution; the one
// block transfer is the platform's own copy of the screen; a palette display's colours come
// from the X server's default colormap.
#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>
#include <QVector>
#include <string>

#include "app/Outcome.h"
#include "ports/GraphicsLayer.h"
#include "x11/platform/HandleTable.h"
#include "x11/platform/XcbScreenCopy.h"

class QScreen;

class ScreenGraphics final : public GraphicsLayer {
public:
    // The primary screen when screen is null.
    explicit ScreenGraphics(QScreen* screen = nullptr);
    ~ScreenGraphics() override;
    ScreenGraphics(const ScreenGraphics&) = delete;
    ScreenGraphics& operator=(const ScreenGraphics&) = delete;

    // The layer's calls answer as the graphics calls do, with a handle of none or false, and
    // the copy is driven by the core's sequence of them; so, as with Win32's last error, the
    // reason waits here for whoever drove the copy. The first is kept: later failures follow
    // from it.
    const Status& FirstError() const { return firstError_; }

    GraphicsHandle GetDesktopWindow() override;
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

private:
    struct DesktopWindow {};
    struct WindowDc {
        GraphicsHandle window = kNoHandle;
    };
    struct MemoryDc {
        GraphicsHandle bitmap = kNoHandle;
        GraphicsHandle palette = kNoHandle;
    };
    struct Bitmap {
        QSize deviceSize;
        qreal ratio = 1.0;
        QImage::Format format = QImage::Format_RGB32;
        QImage pixels;  // made on the first transfer into it
    };
    struct Palette {
        QVector<QRgb> colours;
    };

    bool IsStock(GraphicsHandle handle) const;
    bool IsDc(GraphicsHandle handle);
    // Keeps the reason when it is the first; false, for the call to answer with.
    bool Fail(std::string why);
    // The screen's pixels of an area: the server's palette indexes (their colours from
    // palette), its RGB32 pixels, or Qt's copy.
    Outcome<QImage> CopyOfScreen(std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height, const Palette* palette) const;
    // The copy into the bitmap with its top-left at (x, y).
    static Status PlaceInto(Bitmap& bitmap, QImage copy, std::int32_t x, std::int32_t y);

    QScreen* screen_;
    XcbScreenCopy server_;
    HandleTable<DesktopWindow, WindowDc, MemoryDc, Bitmap, Palette> objects_;
    GraphicsHandle desktop_ = kNoHandle;
    GraphicsHandle stockBitmap_ = kNoHandle;
    GraphicsHandle stockPalette_ = kNoHandle;
    Status firstError_ = Succeeded();
};
