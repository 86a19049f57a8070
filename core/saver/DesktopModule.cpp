// The desktop snapshot: size arithmetic, the copy's call order, and the picture's making.
#include "saver/DesktopModule.h"

#include <cmath>
#include <limits>

std::int32_t RoundToInt32(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    if (value <= kLowest) return std::numeric_limits<std::int32_t>::min();
    if (value >= kHighest) return std::numeric_limits<std::int32_t>::max();
    // Explicit ties-to-even, whatever the floating-point rounding mode is.
    const double below = std::floor(value);
    const double fraction = value - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded += 1.0;
    return static_cast<std::int32_t>(rounded);
}

std::int32_t PixelsFromTwips(double twips, double twipsPerPixel) {
    const std::int32_t length = RoundToInt32(twips);
    const std::int32_t divisor = RoundToInt32(twipsPerPixel);
    if (divisor <= 0 || length < 0) return 0;
    return length / divisor;
}

bool UsesPalette(std::int32_t rasterCaps, std::int32_t paletteSize) {
    return (rasterCaps & kRcPalette) != 0 && paletteSize == kSystemPaletteEntries;
}

PictureRef SnapDesktop(GraphicsLayer& layer) {
    const GraphicsHandle desktop = layer.GetDesktopWindow();
    const ScreenTwips screen = layer.Screen();
    const std::int32_t width = PixelsFromTwips(screen.width, screen.twipsPerPixelX);
    const std::int32_t height = PixelsFromTwips(screen.height, screen.twipsPerPixelY);
    return SnapWindowArea(layer, desktop, 0, 0, width, height);
}

PictureRef SnapWindowArea(GraphicsLayer& layer, GraphicsHandle window, std::int32_t left,
                          std::int32_t top, std::int32_t width, std::int32_t height) {
    LogicalPalette record{};  // zero-filled at every call

    const GraphicsHandle windowDc = layer.GetWindowDC(window);
    const GraphicsHandle memoryDc = layer.CreateCompatibleDC(windowDc);
    // The window's context, not the memory one: the bitmap takes the display's pixel format.
    const GraphicsHandle bitmap = layer.CreateCompatibleBitmap(windowDc, width, height);
    const GraphicsHandle previousBitmap = layer.SelectObject(memoryDc, bitmap);
    const std::int32_t rasterCaps = layer.GetDeviceCaps(windowDc, kRasterCaps);
    const std::int32_t paletteSize = layer.GetDeviceCaps(windowDc, kSizePalette);
    const bool usePalette = UsesPalette(rasterCaps, paletteSize);

    GraphicsHandle previousPalette = kNoHandle;
    if (usePalette) {
        record.version = kLogicalPaletteVersion;
        record.numberOfEntries = kSystemPaletteEntries;
        layer.GetSystemPaletteEntries(windowDc, 0, kSystemPaletteEntries, record.entries.data());
        const GraphicsHandle palette = layer.CreatePalette(record);
        previousPalette = layer.SelectPalette(memoryDc, palette, false);
        layer.RealizePalette(memoryDc);
    }

    layer.BitBlt(memoryDc, 0, 0, width, height, windowDc, left, top, kSrcCopy);

    // Given back in this order: bitmap, palette, memory context, window context.
    const GraphicsHandle snapshot = layer.SelectObject(memoryDc, previousBitmap);
    GraphicsHandle snapshotPalette = kNoHandle;
    if (usePalette) snapshotPalette = layer.SelectPalette(memoryDc, previousPalette, false);
    layer.DeleteDC(memoryDc);
    layer.ReleaseDC(window, windowDc);

    return BitmapToPicture(layer, snapshot, snapshotPalette);
}

PictureRef BitmapToPicture(GraphicsLayer& layer, GraphicsHandle bitmap, GraphicsHandle palette) {
    const InterfaceId iid = kIidIDispatch;
    PictureDescription description;
    description.size = sizeof(PictureDescription);
    description.pictureType = kPictureTypeBitmap;
    description.bitmap = bitmap;
    description.palette = palette;
    description.reserved = 0;

    PictureRef object = layer.OleCreatePictureIndirect(description, iid, true);
    if (!object) return nullptr;
    PictureRef picture = layer.QueryInterface(object, kIidIPictureDisp);
    object.reset();  // only the picture's own reference stays
    return picture;
}
