// Frames drawn on the X server against the same frames painted by Qt: one glyph field painted
// both ways, whole and then damage after damage, and again after the window was covered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Variables.h"
#include "qtlayer/GlyphRenderer.h"
#include "qtlayer/PictographFont.h"
#include "saver/GlyphField.h"
#include "saver/LabelGeometry.h"
#include "system/SystemRandom.h"
#include "x11/platform/X11Server.h"
#include "x11/saver/XRenderFrames.h"
// Xlib last: its macros clash with Qt's names.
#include "XHarness.h"

using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
const QColor kBack(30, 90, 160);
const QColor kLabelColour(0, 64, 0);
const QRect kLabelBox(kWidth - 113, kHeight - 17, 113, 17);
// Both paths blend the same premultiplied sprites over the same backdrop; only the rounding
// of one blend may differ.
constexpr int kBlendTolerance = 1;

// A picture smaller than the window, so the back colour shows to its right and below it.
QImage Backdrop() {
    QImage picture(kWidth - 100, kHeight - 60, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb((x * 3) & 255, (y * 5) & 255, (x ^ y) & 255);
    }
    return picture;
}

// The field's screen as the saver window's surface gives it: the metrics, read at every use.
class MetricsView final : public FieldScreen {
public:
    explicit MetricsView(const ScreenMetrics& metrics) : metrics_(metrics) {}
    float WidthTwips() const override { return static_cast<float>(metrics_.WidthTwips()); }
    float HeightTwips() const override { return static_cast<float>(metrics_.HeightTwips()); }

private:
    const ScreenMetrics& metrics_;
};

// Frames from the server, the way the saver window routes them: Qt leaves the window alone and
// hands each exposed region to the back end.
class ServerWindow final : public QWidget {
public:
    ServerWindow()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_PaintOnScreen);
    }
    std::function<void(const QRegion&)> paint;
    int exposes = 0;

protected:
    QPaintEngine* paintEngine() const override { return nullptr; }
    void paintEvent(QPaintEvent* event) override {
        ++exposes;
        if (paint) paint(event->region());
    }
};

class XRenderLayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Ok());
        qputenv("DISPLAY", server.Name().c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
        application = std::make_unique<QApplication>(argc, argv);
        owned = std::make_unique<ServerWindow>();
        metrics.geometry = QRect(0, 0, kWidth, kHeight);
        variables.SaverSettings = DefaultSettings();
        variables.SaverSettings.NumberOfObjects = 60;
        variables.SaverSettings.ObjectSize = 30;
        font = std::make_unique<PictographFont>(ignore);
        sizes = std::make_unique<LabelSizes>(*font, metrics.scale);
        field = std::make_unique<GlyphField>(variables, screen, *sizes, random, clock, ignore);
        renderer = std::make_unique<GlyphRenderer>(metrics);
        field->SetUp();
        renderer->TakeDamage(*field);
        // Made with the application, so text in it takes the screen's resolution.
        expected = QImage(kWidth, kHeight, QImage::Format_RGB32);
        expected.fill(Qt::black);
    }

    // What the saver window's Qt path paints for the region.
    void PaintWithQt(const QRegion& region) {
        QPainter painter(&expected);
        renderer->Paint(painter, region, *field, [&](QPainter& p, const QRect& part) {
            p.fillRect(part, kBack);
            p.drawImage(QPoint(0, 0), picture);
        });
        painter.setClipRegion(region);
        painter.setPen(kLabelColour);
        painter.setFont(owned->font());
        painter.drawText(kLabelBox, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Vantorrel"));
    }

    void PaintOnServer(const QRegion& region) {
        frames->SetBackdrop(kBack, &picture);
        frames->SetLabel(kLabelBox, QStringLiteral("Vantorrel"), owned->font(), kLabelColour,
                         QSize(owned->logicalDpiX(), owned->logicalDpiY()));
        frames->Paint(region, *renderer);
    }

    // The largest difference of a channel between the window on the screen and the Qt frame,
    // and how many pixels differ at all.
    struct Difference {
        int largest = 0;
        int pixels = 0;
    };
    Difference Compare(const std::string& artifact) {
        application->processEvents();
        // The frames went out on the program's connection: once it has its answer the server
        // has drawn them, whatever it did for the test's own connection meanwhile.
        if (frames) frames->WaitForServer();
        XSync(server.Dpy(), False);
        const e2e::Image shot = server.Grab(0, 0, kWidth, kHeight);
        shot.SavePpm(e2e::ArtifactDir() / (artifact + ".ppm"));
        expected.save(
            QString::fromStdString((e2e::ArtifactDir() / (artifact + "_qt.png")).string()));
        Difference d;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const QRgb want = expected.pixel(x, y);
                const e2e::Rgb got = shot.At(x, y);
                const int worst =
                    std::max({std::abs(got.r - qRed(want)), std::abs(got.g - qGreen(want)),
                              std::abs(got.b - qBlue(want))});
                d.largest = std::max(d.largest, worst);
                if (worst > 0) ++d.pixels;
            }
        }
        return d;
    }

    e2e::Xvfb server{kWidth, kHeight};
    int argc = 1;
    char name[16] = "xrender_layer";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;

    ScreenMetrics metrics;
    Variables variables;
    MetricsView screen{metrics};
    SystemRandom random{1234};
    SystemDayClock clock;
    WarningSink ignore = [](const std::string&) {};
    std::unique_ptr<PictographFont> font;
    std::unique_ptr<LabelSizes> sizes;
    std::unique_ptr<GlyphField> field;
    std::unique_ptr<GlyphRenderer> renderer;
    QImage picture = Backdrop();
    QImage expected;
    std::unique_ptr<ServerWindow> owned;
    std::unique_ptr<XRenderFrames> frames;
};

TEST_F(XRenderLayer, FramesOnTheServerEqualQtsWholeDamagedAndAfterBeingCovered) {
    Outcome<std::unique_ptr<XRenderFrames>> made = XRenderFrames::ForWidget(*owned);
    ASSERT_TRUE(made) << made.Reason();
    frames = std::move(made).Value();
    owned->paint = [&](const QRegion& region) { PaintOnServer(region); };
    owned->setGeometry(0, 0, kWidth, kHeight);
    owned->show();
    ASSERT_TRUE(PaintAndSync(*owned, 10000ms));  // generous: a loaded machine
    ASSERT_GT(owned->exposes, 0);
    PaintWithQt(QRegion(0, 0, kWidth, kHeight));
    Difference whole = Compare("xrender_whole");
    EXPECT_LE(whole.largest, kBlendTolerance) << whole.pixels << " pixels differ";

    // Damage only, tick after tick: what is left of earlier frames must match as well.
    for (int frame = 0; frame < 30; ++frame) {
        for (int t = 0; t < 3; ++t)
            field->Tick();
        const QRegion damage = renderer->TakeDamage(*field);
        PaintWithQt(damage);
        PaintOnServer(damage);
    }
    Difference damaged = Compare("xrender_damaged");
    EXPECT_LE(damaged.largest, kBlendTolerance) << damaged.pixels << " pixels differ";

    // The saver's own frames on the server: each glyph's old and new ink by itself, overlapping
    // rectangles painted whole one after another, against Qt painting their union.
    for (int frame = 0; frame < 30; ++frame) {
        for (int t = 0; t < 3; ++t)
            field->Tick();
        const std::vector<::PixelRect> ink = renderer->TakeInk(*field);
        QRegion covered;
        for (const ::PixelRect& r : ink)
            covered += QRect(r.left, r.top, r.width, r.height);
        PaintWithQt(covered);
        PaintOnServer(QRegion());
        frames->Paint(ink, *renderer);
    }
    Difference inked = Compare("xrender_ink");
    EXPECT_LE(inked.largest, kBlendTolerance) << inked.pixels << " pixels differ";

    // Covered by another client's window and uncovered: the expose repaints what it hid.
    Display* dpy = server.Dpy();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0xFF00FF;
    const Window cover =
        XCreateWindow(dpy, server.Root(), 100, 80, 300, 200, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(dpy, cover);
    XSync(dpy, False);
    const int exposesBefore = owned->exposes;
    XUnmapWindow(dpy, cover);
    XDestroyWindow(dpy, cover);
    XSync(dpy, False);
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            application->processEvents();
            return owned->exposes > exposesBefore;
        },
        10000ms));
    Difference uncovered = Compare("xrender_uncovered");
    EXPECT_LE(uncovered.largest, kBlendTolerance) << uncovered.pixels << " pixels differ";
}

}  // namespace
