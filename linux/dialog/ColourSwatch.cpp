// The colour swatch's paint.
#include "dialog/ColourSwatch.h"

#include <QPainter>

#include "qtlayer/QtPixels.h"
#include "dialog/SunkenBorder.h"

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
