// The screen's graphics layer on a real X server: a shown window reaches the screen before a
// copy only once painted and synced; copies are exact, in the display's format, one each call.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "XHarness.h"
#include "x11/platform/ScreenGraphics.h"
#include "x11/platform/X11Server.h"
#include "x11/snapshot/DesktopSnapshot.h"

using namespace std::chrono_literals;

namespace {

const QColor kWindowColour(200, 10, 10);
// The colour is (32, 64, 96) with full alpha, because At sets the alpha of what it reads before
// the two are compared.
constexpr QRgb kDesktopColour = 0xFF204060;

// Override-redirect and frameless, like the saver window; paints one colour.
class Cover final : public QWidget {
public:
    Cover()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint) {
        // With these two attributes Qt erases nothing before paintEvent, so paintEvent has to fill
        // the whole rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kWindowColour); }
};

// The order of the members matters. They are destroyed from the last to the first, so the
// application goes while the server it is connected to still runs, and while argc and argv, which
// Qt goes on using by reference, still exist.
class ScreenLayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Ok());
        server.SetRootColour(
            e2e::Rgb{qRed(kDesktopColour), qGreen(kDesktopColour), qBlue(kDesktopColour)});
        // Set before the QApplication is made, which is when Qt picks its platform plugin and
        // connects to the display.
        qputenv("DISPLAY", server.Name().c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
        application = std::make_unique<QApplication>(argc, argv);
    }

    e2e::Xvfb server{800, 600};
    int argc = 1;
    char name[16] = "screen_layer";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
};

// A null picture gives 0. Its alpha is 0 too, so it can equal neither of the opaque colours above,
// and an expected colour fails the test without a crash.
QRgb At(const PicturePtr& picture, int x, int y) {
    return picture ? picture->image.pixel(x, y) | 0xFF000000u : 0;
}

}  // namespace

TEST_F(ScreenLayer, ACopyRightAfterShowMissesThePaintingPaintAndSyncBringsIt) {
    Cover cover;
    cover.setGeometry(0, 0, 800, 600);
    cover.show();
    // Mapped but never painted: a bare server still shows the desktop there.
    const Outcome<PicturePtr> early = SnapDesktop();
    ASSERT_TRUE(early) << early.Reason();
    EXPECT_NE(At(*early, 400, 300), kWindowColour.rgb());

    // Start-up must not deliver a tick: a timer already due stays silent meanwhile.
    int ticks = 0;
    // An interval of 0 makes the timer due on every pass of an ordinary event loop. If
    // PaintAndSync ran one while it waits for the painting, ticks would rise above 0.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    const Status synced = PaintAndSync(cover, 2000ms);
    ASSERT_TRUE(synced) << synced.Reason();
    EXPECT_EQ(ticks, 0);
    const Outcome<PicturePtr> painted = SnapDesktop();
    ASSERT_TRUE(painted) << painted.Reason();
    // The four corners and the middle: a painting that reached only part of the window would miss
    // one of them.
    for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}}) {
        EXPECT_EQ(At(*painted, x, y), kWindowColour.rgb()) << x << "," << y;
    }
}

TEST_F(ScreenLayer, PaintAndSyncRefusesAWindowThatIsNotShownAndSaysSo) {
    Cover cover;
    cover.setGeometry(0, 0, 800, 600);
    // The same window is refused before show() and accepted after it, so the refusal depends on
    // its being shown and not on its size or flags. The reason is empty on success.
    const Status hidden = PaintAndSync(cover, 200ms);
    EXPECT_FALSE(hidden);
    EXPECT_EQ(hidden.Reason(), "the window is not shown");
    cover.show();
    const Status shown = PaintAndSync(cover, 2000ms);
    EXPECT_TRUE(shown) << shown.Reason();
    EXPECT_TRUE(shown.Reason().empty());
}

TEST_F(ScreenLayer, EachCopyIsANewScreenSizedImageInTheDisplaysFormat) {
    Outcome<PicturePtr> firstCopy = SnapDesktop();
    ASSERT_TRUE(firstCopy) << firstCopy.Reason();
    // The picture is moved out of the outcome so that first is its only owner. A second owner
    // would keep it alive after the reset and the last check would fail.
    PicturePtr first = std::move(firstCopy).Value();
    const Outcome<PicturePtr> secondCopy = SnapDesktop();
    ASSERT_TRUE(secondCopy) << secondCopy.Reason();
    const PicturePtr& second = *secondCopy;
    // Both pictures are alive here, so different addresses do mean two objects and two pixel
    // buffers, not memory used again.
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->image.constBits(), second->image.constBits());
    EXPECT_EQ(first->image.size(), QSize(800, 600));
    EXPECT_EQ(first->image.format(), QImage::Format_RGB32);
    EXPECT_TRUE(first->palette.isEmpty());
    EXPECT_EQ(At(first, 10, 10), kDesktopColour);
    // The weak pointer watches without owning. It expires on the reset only if nothing else, such
    // as a cache in the layer, has kept the picture.
    const std::weak_ptr<const Picture> watch = first;
    first.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(ScreenLayer, TrueColourDisplayReportsNoPaletteAndCopiesAPartOfTheScreen) {
    ScreenGraphics layer;
    const GraphicsHandle dc = layer.GetWindowDC(layer.GetDesktopWindow());
    EXPECT_EQ(layer.GetDeviceCaps(dc, kRasterCaps) & kRcPalette, 0);
    EXPECT_EQ(layer.GetDeviceCaps(dc, kSizePalette), 0);
    EXPECT_EQ(layer.ReleaseDC(layer.GetDesktopWindow(), dc), 1);

    // A null result and a result of another type both come out of the cast as null, so one
    // assertion covers the two and prints the layer's first error.
    const auto picture = std::dynamic_pointer_cast<const Picture>(
        SnapWindowArea(layer, layer.GetDesktopWindow(), 100, 50, 64, 32));
    ASSERT_TRUE(picture) << layer.FirstError().Reason();
    EXPECT_EQ(picture->image.size(), QSize(64, 32));
    // The last pixel of the 64 x 32 copy, which is (163, 81) on the screen, so the copy is filled
    // to its far corner.
    EXPECT_EQ(At(picture, 63, 31), kDesktopColour);
    // Handles of none or of the wrong kind do nothing.
    EXPECT_EQ(layer.SelectObject(kNoHandle, 12345), kNoHandle);
    // 777 and 888 came from no call of the layer. The copy has to report failure for such handles,
    // as DeleteDC does for no handle.
    EXPECT_FALSE(layer.BitBlt(777, 0, 0, 10, 10, 888, 0, 0, kSrcCopy));
    EXPECT_FALSE(layer.DeleteDC(kNoHandle));
}
