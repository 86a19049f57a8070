// A plain window on Qt's Wayland plugin for the Wayland tests: filled with one colour (#rrggbb);
// with "pattern", a picture no two neighbouring pixels of which are alike; with "checker", black
// and white squares of one device pixel each, on a scaled output too.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRasterWindow>
#include <QRect>
#include <QString>

namespace {

class TestWindow : public QRasterWindow {
public:
    explicit TestWindow(QString look) : look_(std::move(look)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (look_ == QLatin1String("checker")) {
            const qreal ratio = devicePixelRatio();
            QImage image(size() * ratio, QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    line[x] = ((x ^ y) & 1) != 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            }
            image.setDevicePixelRatio(ratio);
            p.drawImage(0, 0, image);
            return;
        }
        if (look_ != QLatin1String("pattern")) {
            p.fillRect(QRect(QPoint(0, 0), size()), QColor(look_));
            return;
        }
        QImage image(size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x * 7) & 0xff, (y * 5) & 0xff, ((x ^ y) * 3) & 0xff);
        }
        p.drawImage(0, 0, image);
    }

private:
    QString look_;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "wayland");
    qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    QGuiApplication app(argc, argv);
    TestWindow window(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("#00ff00"));
    window.setTitle(QStringLiteral("glimtuck test window"));
    window.resize(400, 300);
    window.show();
    return app.exec();
}
