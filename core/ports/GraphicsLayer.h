// The graphics calls a screen copy is made of, as an interface of our own: window and memory
// device contexts, a compatible bitmap, raster capabilities and palette size, the system
// palette, one block transfer, and a picture that owns its bitmap and palette. Toolkit-free, so
// the copy's call order is a rule a test device can drive.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

// 32 bits wide, as the records below assume; 0 stands for none.
using GraphicsHandle = std::uint32_t;
inline constexpr GraphicsHandle kNoHandle = 0;

// GetDeviceCaps indexes and the raster-capability bit of a palette-based display.
inline constexpr std::int32_t kRasterCaps = 38;
inline constexpr std::int32_t kSizePalette = 104;
inline constexpr std::int32_t kRcBitBlt = 0x0001;
inline constexpr std::int32_t kRcPalette = 0x0100;

// The raster operation of a plain copy.
inline constexpr std::uint32_t kSrcCopy = 0x00CC0020;

inline constexpr std::uint16_t kLogicalPaletteVersion = 0x300;
inline constexpr int kSystemPaletteEntries = 256;

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

struct LogicalPalette {
    std::uint16_t version = 0;
    std::uint16_t numberOfEntries = 0;
    std::array<PaletteEntry, kSystemPaletteEntries> entries{};
};
static_assert(sizeof(LogicalPalette) == 1028, "the logical palette record is 1028 bytes");

inline constexpr std::uint32_t kPictureTypeBitmap = 1;

// The bitmap form of a picture description.
struct PictureDescription {
    std::uint32_t size = 0;
    std::uint32_t pictureType = 0;
    GraphicsHandle bitmap = kNoHandle;
    GraphicsHandle palette = kNoHandle;
    std::uint32_t reserved = 0;
};
static_assert(sizeof(PictureDescription) == 20, "the picture description is 20 bytes");

struct InterfaceId {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};
    friend bool operator==(const InterfaceId&, const InterfaceId&) = default;
};

// {00020400-0000-0000-C000-000000000046}
inline constexpr InterfaceId kIidIDispatch{
    0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {7BF80981-BF32-101A-8BBB-00AA00300CAB}
inline constexpr InterfaceId kIidIPictureDisp{
    0x7BF80981, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// The screen as the forms toolkit reports it.
struct ScreenTwips {
    double width = 0.0;
    double height = 0.0;
    double twipsPerPixelX = 0.0;
    double twipsPerPixelY = 0.0;
};

// A picture made by the layer. It owns its bitmap and palette: releasing the last reference
// deletes both.
class PictureObject {
public:
    virtual ~PictureObject() = default;
};
using PictureRef = std::shared_ptr<const PictureObject>;

// Every call tolerates handles of none or of the wrong kind: a failed step leaves the
// following ones harmless.
class GraphicsLayer {
public:
    virtual ~GraphicsLayer() = default;

    virtual GraphicsHandle GetDesktopWindow() = 0;
    virtual ScreenTwips Screen() = 0;

    virtual GraphicsHandle GetWindowDC(GraphicsHandle window) = 0;
    virtual GraphicsHandle CreateCompatibleDC(GraphicsHandle dc) = 0;
    // A bitmap in the pixel format of dc.
    virtual GraphicsHandle CreateCompatibleBitmap(GraphicsHandle dc, std::int32_t width,
                                                  std::int32_t height) = 0;
    // Selects a bitmap into a memory context; returns the one it replaces.
    virtual GraphicsHandle SelectObject(GraphicsHandle dc, GraphicsHandle object) = 0;
    virtual std::int32_t GetDeviceCaps(GraphicsHandle dc, std::int32_t index) = 0;
    // Copies count entries from start on; returns how many it copied.
    virtual std::uint32_t GetSystemPaletteEntries(GraphicsHandle dc, std::uint32_t start,
                                                  std::uint32_t count, PaletteEntry* entries) = 0;
    virtual GraphicsHandle CreatePalette(const LogicalPalette& palette) = 0;
    // Returns the palette it replaces.
    virtual GraphicsHandle SelectPalette(GraphicsHandle dc, GraphicsHandle palette,
                                         bool forceBackground) = 0;
    virtual std::uint32_t RealizePalette(GraphicsHandle dc) = 0;
    virtual bool BitBlt(GraphicsHandle destination, std::int32_t x, std::int32_t y,
                        std::int32_t width, std::int32_t height, GraphicsHandle source,
                        std::int32_t sourceX, std::int32_t sourceY, std::uint32_t operation) = 0;
    virtual bool DeleteDC(GraphicsHandle dc) = 0;
    virtual int ReleaseDC(GraphicsHandle window, GraphicsHandle dc) = 0;

    // A picture of a bitmap (and palette); with own it takes both over.
    virtual PictureRef OleCreatePictureIndirect(const PictureDescription& description,
                                                const InterfaceId& iid, bool own) = 0;
    // The same object seen through another of its interfaces, or none.
    virtual PictureRef QueryInterface(const PictureRef& object, const InterfaceId& iid) = 0;
};
