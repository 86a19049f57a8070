// The colour boxes' paint and the gradient's mouse, in image pixels.
#include "dialog/ColourBoxes.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <vector>

#include "qtlayer/QtPixels.h"
#include "qtlayer/ScreenMetrics.h"
#include "settings/MouseCodes.h"

namespace {

int16_t ButtonsOf(Qt::MouseButtons buttons) {
    return ButtonCode(MouseButtons{buttons.testFlag(Qt::LeftButton),
                                   buttons.testFlag(Qt::RightButton),
                                   buttons.testFlag(Qt::MiddleButton)});
}

int16_t ShiftOf(Qt::KeyboardModifiers modifiers) {
    return ShiftCode(ShiftKeys{modifiers.testFlag(Qt::ShiftModifier),
                               modifiers.testFlag(Qt::ControlModifier),
                               modifiers.testFlag(Qt::AltModifier)});
}

void SetSunkenBorder(QFrame& frame) {
    frame.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame.setLineWidth(kSunkenBorder);
}

}  // namespace

GradientBox::GradientBox(QWidget* parent, const GradientPixels& pixels, bool sunkenBorder)
    // At the density the dialog is laid out at.
    : QFrame(parent),
      view_(GradientView::At(PrimaryScreenMetrics().scale)),
      image_(view_.Shown().width, view_.Shown().height, QImage::Format_RGB32) {
    if (sunkenBorder) SetSunkenBorder(*this);
    setMouseTracking(true);
    const std::vector<int32_t> shown = view_.Pixels(pixels);
    const PixelSize size = view_.Shown();
    for (int y = 0; y < size.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < size.width; ++x) {
            line[x] = FromPacked(shown[size_t(y) * size_t(size.width) + size_t(x)]).rgb();
        }
    }
    // The box sizes itself to the image plus its border.
    setFixedSize(size.width + 2 * frameWidth(), size.height + 2 * frameWidth());
}

QPointF GradientBox::ImagePoint(const QPointF& at) const {
    const QPointF p = at - QPointF(contentsRect().topLeft());
    const PixelPoint image = view_.ImagePixel(
        PixelPoint{static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))});
    return QPointF(image.x, image.y);
}

void GradientBox::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.drawImage(contentsRect().topLeft(), image_);
    }
    QFrame::paintEvent(event);
}

void GradientBox::mousePressEvent(QMouseEvent* event) {
    const QPointF p = ImagePoint(event->position());
    if (onMouseDown)
        onMouseDown(ButtonsOf(event->button()), ShiftOf(event->modifiers()), p.x(), p.y());
}

void GradientBox::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = ImagePoint(event->position());
    if (onMouseMove) {
        onMouseMove(ButtonsOf(event->buttons()), ShiftOf(event->modifiers()), p.x(), p.y());
    }
}

ColourSwatch::ColourSwatch(QWidget* parent, bool sunkenBorder) : QFrame(parent) {
    if (sunkenBorder) SetSunkenBorder(*this);
}

void ColourSwatch::SetBackColour(int32_t packed) {
    backColour_ = FromPacked(packed);
    update();
}

void ColourSwatch::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(), backColour_);
    }
    QFrame::paintEvent(event);
}
