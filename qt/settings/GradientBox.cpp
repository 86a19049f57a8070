// The gradient's image, its paint, and Qt's mouse events in the form's codes.
#include "qt/settings/GradientBox.h"

#include <QMouseEvent>
#include <QPainter>

#include "qt/platform/PackedQColor.h"
#include "qt/settings/SunkenBorder.h"
#include "settings/MouseCodes.h"

namespace {

// Takes the single button of a press as well as the set held during a move; a button other than
// these three sets no flag.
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

}  // namespace

GradientBox::GradientBox(QWidget* parent, const GradientPixels& pixels, bool sunkenBorder)
    : QFrame(parent), image_(kGradientWidth, kGradientHeight, QImage::Format_RGB32) {
    if (sunkenBorder) SetSunkenBorder(*this);
    setMouseTracking(true);
    for (int y = 0; y < kGradientHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < kGradientWidth; ++x) {
            line[x] = FromPacked(pixels[size_t(y) * kGradientWidth + size_t(x)]).rgb();
        }
    }
    // The box sizes itself to the image plus its border.
    setFixedSize(kGradientWidth + 2 * frameWidth(), kGradientHeight + 2 * frameWidth());
}

void GradientBox::paintEvent(QPaintEvent* event) {
    {
        // The inner scope ends this painter before QFrame opens its own, since a widget takes one
        // active painter at a time.
        QPainter painter(this);
        painter.drawImage(contentsRect().topLeft(), image_);
    }
    QFrame::paintEvent(event);
}

void GradientBox::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position() - QPointF(contentsRect().topLeft());
    if (onMouseDown)
        onMouseDown(ButtonsOf(event->button()), ShiftOf(event->modifiers()), p.x(), p.y());
}

void GradientBox::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position() - QPointF(contentsRect().topLeft());
    if (onMouseMove) {
        onMouseMove(ButtonsOf(event->buttons()), ShiftOf(event->modifiers()), p.x(), p.y());
    }
}
