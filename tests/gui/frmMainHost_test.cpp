// The saver window in host mode on real widgets: inside a window it does not own, sized by it,
// leaving the pointer, the stacking and the exit to the host.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QThread>
#include <QWindow>

#include "Warnings.h"
#include "app/Variables.h"
#include "x11/saver/frmMain.h"

namespace {

struct HostedSaver {
    QWindow* host = new QWindow;  // stands for the host's window; the saver window owns it
    Variables variables;
    PointerCounter pointer;
    int ends = 0;
    frmMain window{variables, pointer, [this](int) { ++ends; }, IgnoreWarning};

    explicit HostedSaver(QSize size, PicturePtr hostPicture = nullptr, int16_t desktop = 0) {
        host->resize(size);
        host->create();
        variables.SaverSettings = DefaultSettings();
        variables.SaverSettings.DesktopBackground = desktop;
        variables.SaverSettings.NumberOfObjects = 5;
        window.UseHostWindow(std::unique_ptr<QWindow>(host), size, std::move(hostPicture));
        window.Form().RunPath();
    }
};

// A colour no glyph tint is likely to give exactly.
const QColor kPictureColour(13, 171, 77);

// Share of the image's pixels that are exactly the colour; glyphs (when the field is built)
// cover a few.
double ShareOf(const QImage& image, QColor colour) {
    qint64 n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += QColor(image.pixel(x, y)) == colour;
    }
    return double(n) / (double(image.width()) * image.height());
}

PicturePtr PictureOf(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return std::make_shared<const Picture>(std::move(image));
}

}  // namespace

TEST(frmMainHosted, RunsInsideTheHostsWindowWithoutTopmostPointerHidingOrAnExitOnInput) {
    HostedSaver saver(QSize(640, 400));
    EXPECT_TRUE(saver.window.Hosted());
    EXPECT_TRUE(saver.window.Form().Hosted());
    EXPECT_EQ(saver.window.windowHandle()->parent(), saver.host);
    EXPECT_TRUE(saver.window.isVisible());
    EXPECT_EQ(saver.window.geometry(), QRect(0, 0, 640, 400));
    EXPECT_FALSE(saver.window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(saver.window.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_EQ(saver.pointer.Count(), 0);
    EXPECT_NE(saver.window.cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(saver.window.Timer1().interval(), 51);
    EXPECT_TRUE(saver.window.Timer1().isActive());

    // The maker's name in the bottom-right corner of the host's window.
    const QRect label = saver.window.AuthorLabelRect();
    EXPECT_EQ(label.right(), 639);
    EXPECT_EQ(label.bottom(), 399);

    for (int i = 0; i < 10; ++i) {
        const QPointF pos(10 + i, 10 + i);
        QMouseEvent move(QEvent::MouseMove, pos, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&saver.window, &move);
    }
    QTest::mouseClick(&saver.window, Qt::LeftButton);
    QTest::keyClick(&saver.window, Qt::Key_A);
    EXPECT_EQ(saver.ends, 0);
    EXPECT_EQ(saver.window.Form().MoveCount(), 0);
    EXPECT_EQ(saver.pointer.Count(), 0);

    // A close request still ends it, and the pointer it never hid stays as it was.
    saver.window.close();
    EXPECT_EQ(saver.ends, 1);
    EXPECT_EQ(saver.pointer.Count(), 0);
}

TEST(frmMainHosted, AResizeMovesTheSurfaceAndTheMakersNameAndRescalesTheHostsPicture) {
    HostedSaver saver(QSize(640, 400), PictureOf(QSize(1280, 800), kPictureColour), 1);
    saver.window.HostResized(QSize(300, 200));
    EXPECT_EQ(saver.window.geometry(), QRect(0, 0, 300, 200));
    const QRect label = saver.window.AuthorLabelRect();
    EXPECT_EQ(label.right(), 299);
    EXPECT_EQ(label.bottom(), 199);
    saver.window.HostResized(QSize(0, 0));  // ignored: a window never has no size
    EXPECT_EQ(saver.window.geometry(), QRect(0, 0, 300, 200));

    const QImage shown = saver.window.grab().toImage();
    EXPECT_EQ(shown.size(), QSize(300, 200));
    EXPECT_GT(ShareOf(shown, kPictureColour), 0.8);
}

TEST(frmMainHosted, WithoutDesktopBackgroundTheHostsPictureIsNotShown) {
    HostedSaver saver(QSize(320, 200), PictureOf(QSize(320, 200), kPictureColour), 0);
    const QImage shown = saver.window.grab().toImage();
    EXPECT_EQ(ShareOf(shown, kPictureColour), 0.0);
    EXPECT_GT(ShareOf(shown, QColor(128, 0, 0)), 0.8);
}

TEST(frmMainHosted, AfterAPauseTheTicksGoOnWithoutCatchingUp) {
    // A stopped process (SIGSTOP) wakes up like a blocked event loop: late, once.
    HostedSaver saver(QSize(320, 200));
    int ticks = 0;
    QObject::connect(&saver.window.Timer1(), &QTimer::timeout, [&] { ++ticks; });
    constexpr int kPauseMs = 600;  // about twelve ticks of 51 ms
    QTest::qWait(60);
    QThread::msleep(kPauseMs);
    ticks = 0;
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < 40)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // One late tick at once, then the normal pace (a loaded machine may take longer here).
    const int due = 1 + static_cast<int>(since.elapsed() / 51);
    EXPECT_LE(ticks, due) << "missed ticks were delivered in a burst";
}
