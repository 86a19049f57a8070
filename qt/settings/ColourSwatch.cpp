// The colour swatch's paint.
#include "qt/settings/ColourSwatch.h"

#include <QPainter>

#include "qt/platform/PackedQColor.h"
#include "qt/settings/SunkenBorder.h"

ColourSwatch::ColourSwatch(QWidget* parent, bool sunkenBorder) : QFrame(parent) {
    if (sunkenBorder) SetSunkenBorder(*this);
}

void ColourSwatch::SetBackColour(int32_t packed) {
    backColour_ = FromPacked(packed);
    update();
}

void ColourSwatch::paintEvent(QPaintEvent* event) {
    {
        // Qt allows one active painter on a widget at a time, so the inner block ends this one
        // before QFrame::paintEvent opens its own to draw the border.
        QPainter painter(this);
        painter.fillRect(contentsRect(), backColour_);
    }
    QFrame::paintEvent(event);
}
