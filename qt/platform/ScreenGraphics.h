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
#include <unordered_map>
#include <variant>

#include "ports/GraphicsLayer.h"

class QScreen;
struct xcb_connection_t;

class ScreenGraphics final : public GraphicsLayer {
public:
    // The primary screen when screen is null.
    explicit ScreenGraphics(QScreen* screen = nullptr);
    ~ScreenGraphics() override;
    ScreenGraphics(const ScreenGraphics&) = delete;
    ScreenGraphics& operator=(const ScreenGraphics&) = delete;

    // Why the last copy failed, or empty.
    const std::string& Failure() const { return failure_; }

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
    using Object = std::variant<DesktopWindow, WindowDc, MemoryDc, Bitmap, Palette>;

    template <class T>
    T* Find(GraphicsHandle handle);
    GraphicsHandle Add(Object object);
    bool IsStock(GraphicsHandle handle) const;
    void Fail(std::string why);
    QImage CopyPaletteScreen(std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height) const;
    // The screen's pixels fetched in strips straight into an RGB32 image; null where the
    // server's pixels are not in that form.
    QImage CopyRgbScreen(std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height) const;

    QScreen* screen_;
    xcb_connection_t* connection_ = nullptr;
    bool paletteDisplay_ = false;
    bool rgbVisual_ = false;
    std::int32_t paletteSize_ = 0;
    std::uint32_t colormap_ = 0;
    std::uint32_t rootWindow_ = 0;
    int rootDepth_ = 0;

    std::unordered_map<GraphicsHandle, Object> objects_;
    GraphicsHandle next_ = 1;
    GraphicsHandle desktop_ = kNoHandle;
    GraphicsHandle stockBitmap_ = kNoHandle;
    GraphicsHandle stockPalette_ = kNoHandle;
    std::string failure_;
};
