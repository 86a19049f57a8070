// The X screen read over Qt's connection: what its root window's pixels are (Qt's RGB32, or
// indexes into a palette), the colours the default colormap gives the indexes, and copies of the
// root window's pixels in either form.
#pragma once

#include <QImage>
#include <cstdint>

#include "app/Outcome.h"
#include "ports/GraphicsLayer.h"

class QScreen;
struct xcb_connection_t;

class XcbScreenCopy {
public:
    // Reads the screen's visual; off X11 there is no palette and nothing to copy.
    XcbScreenCopy();

    bool PaletteDisplay() const { return paletteDisplay_; }
    std::int32_t PaletteSize() const { return paletteSize_; }
    // The root window's pixels are 8-bit palette indexes, which Qt cannot copy.
    bool IndexedPixels() const;

    // Copies count colours of the colormap from start on; returns how many it copied.
    std::uint32_t PaletteEntries(std::uint32_t start, std::uint32_t count,
                                 PaletteEntry* entries) const;

    // The palette indexes of an area of the root window, as the server keeps them.
    Outcome<QImage> IndexCopy(std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height) const;
    // An area of the screen's pixels fetched in strips straight into an RGB32 image; null where
    // the server's pixels are not in that form or the screen's pixels are not the root's.
    QImage RgbCopy(const QScreen& screen, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height) const;

private:
    xcb_connection_t* connection_ = nullptr;
    bool paletteDisplay_ = false;
    bool rgbVisual_ = false;
    std::int32_t paletteSize_ = 0;
    std::uint32_t colormap_ = 0;
    std::uint32_t rootWindow_ = 0;
    int rootDepth_ = 0;
};
