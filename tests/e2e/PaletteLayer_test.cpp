// The screen's graphics layer on a real 256-colour palette display (an 8-bit PseudoColor
// Xvfb): the palette is reported, copied from the server's colormap and carried by the picture.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "XHarness.h"
#include "x11/platform/ScreenGraphics.h"
#include "x11/snapshot/DesktopSnapshot.h"

TEST(PaletteLayer, An8BitPseudoColourScreenGivesAPictureWithItsPalette) {
    e2e::Xvfb server(640, 480, 8);
    ASSERT_TRUE(server.Ok());
    Display* dpy = server.Dpy();
    ASSERT_EQ(DefaultVisual(dpy, DefaultScreen(dpy))->c_class, PseudoColor);
    // XAllocColor fills in colour.pixel, the index of the colormap cell that holds the colour. The
    // rest of the test follows that index: as the root's background, in the layer's palette
    // entries and in the copied picture.
    XColor colour{};
    colour.red = 0xFFFF;
    colour.green = 0x0000;
    colour.blue = 0x8080;
    ASSERT_NE(XAllocColor(dpy, DefaultColormap(dpy, DefaultScreen(dpy)), &colour), 0);
    XSetWindowBackground(dpy, server.Root(), colour.pixel);
    XClearWindow(dpy, server.Root());
    // Qt reads the screen over a connection of its own, so the server must have carried out the
    // painting on this one first.
    XSync(dpy, False);

    // Qt chooses its platform plugin and display while the application object is constructed, so
    // both variables have to be set before it.
    qputenv("DISPLAY", server.Name().c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "palette_layer";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    ScreenGraphics layer;
    const GraphicsHandle dc = layer.GetWindowDC(layer.GetDesktopWindow());
    EXPECT_NE(layer.GetDeviceCaps(dc, kRasterCaps) & kRcPalette, 0);
    EXPECT_EQ(layer.GetDeviceCaps(dc, kSizePalette), 256);
    std::array<PaletteEntry, 256> entries{};
    EXPECT_EQ(layer.GetSystemPaletteEntries(dc, 0, 256, entries.data()), 256u);
    const PaletteEntry& e = entries[colour.pixel];
    // X gives 16 bits to a channel and the palette 8: 0xFFFF becomes 255 and 0x8080 becomes 0x80,
    // which is 128.
    EXPECT_EQ((std::array<int, 3>{e.red, e.green, e.blue}), (std::array<int, 3>{255, 0, 128}));
    layer.ReleaseDC(layer.GetDesktopWindow(), dc);

    const Outcome<PicturePtr> copy = SnapDesktop();
    ASSERT_TRUE(copy) << copy.Reason();
    const PicturePtr& picture = *copy;
    EXPECT_EQ(picture->image.size(), QSize(640, 480));
    EXPECT_EQ(picture->image.format(), QImage::Format_Indexed8);
    ASSERT_EQ(picture->palette.size(), 256);
    EXPECT_EQ(picture->palette[int(colour.pixel)], qRgb(255, 0, 128));
    // The raw index and the colour looked up through the image's own table are checked apart,
    // since a right index with a wrong table would still show a wrong colour.
    EXPECT_EQ(picture->image.pixelIndex(320, 240), int(colour.pixel));
    EXPECT_EQ(picture->image.pixel(320, 240), qRgb(255, 0, 128));
}
