// The desktop snapshot over the real GDI layer, on a private Xvfb whose root Wine's desktop
// context copies: a true-colour screen tiled with a known pattern, and an 8-bit palette screen.
#include "win32/platform/ScreenGraphics.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <cstdint>
#include <vector>

#include "RootPattern.xbm"
#include "saver/DesktopModule.h"
#include "win32/platform/DibSection.h"

namespace {

constexpr COLORREF kForeground = RGB(255, 0, 0);  // as the run's xsetroot was told
constexpr COLORREF kBackground = RGB(0, 0, 255);

// Each test runs between its own CoInitializeEx and CoUninitialize, so a PictureRef has to be
// released inside the test body. TrueColour and Palette are both this class, and the two names
// only sort the tests into suites that can be picked by filter for the matching screen.
class Com : public testing::Test {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override { CoUninitialize(); }
};

using TrueColour = Com;
using Palette = Com;

// The picture's pixels as top-down 0x00RRGGBB.
std::vector<std::uint32_t> Pixels(HBITMAP bitmap, int width, int height) {
    // Top-down rows put pixel (x, y) at index y * width + x, which the comparison below relies on.
    BITMAPINFO info = TopDownBitmapInfo(PixelSize{width, height});
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info,
                               DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // A partial read leaves rows that were never filled, so the result is emptied and the caller
    // has one failure to check for.
    if (rows != height) pixels.clear();
    return pixels;
}

// The colour the tiled pattern puts at (x, y). XBM rows are padded to whole bytes and the lowest
// bit is the leftmost pixel: column 10 is bit 2 of its row's second byte.
COLORREF Expected(int x, int y) {
    const int column = x % RootPattern_width;
    const int row = y % RootPattern_height;
    const unsigned char byte = RootPattern_bits[row * ((RootPattern_width + 7) / 8) + column / 8];
    return (byte >> (column % 8)) & 1 ? kForeground : kBackground;
}

TEST_F(TrueColour, ScreenIsThePrimaryMonitorInTwips) {
    ScreenGraphics layer;
    const ScreenTwips screen = layer.Screen();
    // An inch is 1440 twips, so 1440 / 96 = 15 per pixel, and the screen measures 15360 by 11520.
    EXPECT_DOUBLE_EQ(screen.twipsPerPixelX, 15.0);  // 96 dots per inch
    EXPECT_DOUBLE_EQ(screen.twipsPerPixelY, 15.0);
    EXPECT_DOUBLE_EQ(screen.width, 1024 * 15.0);
    EXPECT_DOUBLE_EQ(screen.height, 768 * 15.0);
}

TEST_F(TrueColour, SnapshotShowsTheRootPatternPixelForPixel) {
    ScreenGraphics layer;
    PictureRef picture = SnapDesktop(layer);
    ASSERT_TRUE(picture);
    const HBITMAP bitmap = PictureBitmap(picture);
    ASSERT_NE(bitmap, nullptr);
    BITMAP shape{};
    ASSERT_NE(GetObjectW(bitmap, sizeof shape, &shape), 0);
    ASSERT_EQ(shape.bmWidth, 1024);
    ASSERT_EQ(shape.bmHeight, 768);
    EXPECT_EQ(PicturePalette(picture), nullptr);  // no palette on a true-colour screen

    const std::vector<std::uint32_t> pixels = Pixels(bitmap, shape.bmWidth, shape.bmHeight);
    ASSERT_FALSE(pixels.empty());
    int wrong = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < shape.bmHeight; ++y) {
        for (int x = 0; x < shape.bmWidth; ++x) {
            const std::uint32_t p = pixels[static_cast<size_t>(y * shape.bmWidth + x)];
            // The DIB holds red in the high byte and COLORREF in the low one: 0x00FF0000 read here
            // becomes 0x000000FF, which equals kForeground.
            const COLORREF got = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            // The count goes up only on a mismatch, and its old value of 0 marks the first one,
            // whose place is kept for the message.
            if (got != Expected(x, y) && wrong++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "first at (" << firstX << ", " << firstY << ")";

    // The last reference owns the bitmap: letting go deletes it.
    picture.reset();
    // GetObjectType gives 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(GetObjectType(bitmap), 0u);
}

TEST_F(Palette, PaletteDisplayGivesAPictureWithTheSystemPalette) {
    HDC desktop = GetWindowDC(GetDesktopWindow());
    ASSERT_NE(desktop, nullptr);
    EXPECT_NE(GetDeviceCaps(desktop, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(desktop, SIZEPALETTE), 256);
    // The system palette is read before the snapshot, straight from the desktop's context, as an
    // independent reference for the picture's copy.
    std::vector<PALETTEENTRY> system(256);
    EXPECT_EQ(GetSystemPaletteEntries(desktop, 0, 256, system.data()), 256u);
    ReleaseDC(GetDesktopWindow(), desktop);

    ScreenGraphics layer;
    PictureRef picture = SnapDesktop(layer);
    ASSERT_TRUE(picture);
    const HBITMAP bitmap = PictureBitmap(picture);
    const HPALETTE palette = PicturePalette(picture);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(palette, nullptr);
    std::vector<PALETTEENTRY> copied(256);
    ASSERT_EQ(GetPaletteEntries(palette, 0, 256, copied.data()), 256u);
    // Only the colours are compared; peFlags is left out.
    for (size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(copied[i].peRed, system[i].peRed) << i;
        EXPECT_EQ(copied[i].peGreen, system[i].peGreen) << i;
        EXPECT_EQ(copied[i].peBlue, system[i].peBlue) << i;
    }
    picture.reset();
    EXPECT_EQ(GetObjectType(bitmap), 0u);
}

}  // namespace
