// Frames through QPainter on the saver window.
#include "x11/saver/QtPaint.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QWidget>

void QtPaint::PaintChanges() {
    GlyphScene& scene = content_.Scene();
    const QRegion damage = scene.renderer.TakeDamage(scene.field);
    if (!damage.isEmpty()) window_.repaint(damage);
}

void QtPaint::PaintRegion(const QRegion& region) {
    QPainter painter(&window_);
    // The picture unscaled from the top-left corner (at the screen's pixel ratio, so one
    // picture pixel per device pixel), the back colour wherever it does not reach.
    const PicturePtr& picture = content_.Picture();
    const QColor back = content_.BackColour();
    const bool hasPicture = picture && !picture->image.isNull();
    const QRectF pictureArea =
        hasPicture ? QRectF(QPointF(0, 0), picture->image.deviceIndependentSize()) : QRectF();
    // The renderer clips each drawing to one rectangle of the region, so the window system's
    // clip of the whole region adds nothing there but its cost: the engine would intersect it,
    // a copy of every rectangle, with each clip set.
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr) return;
    const QRegion systemClip = engine->systemClip();
    engine->setSystemClip(QRegion());
    // Glyphs are drawn above the backdrop and below the maker's name.
    GlyphScene& scene = content_.Scene();
    scene.renderer.Paint(painter, region, scene.field, [&](QPainter& p, const QRect& part) {
        if (!pictureArea.contains(QRectF(part))) p.fillRect(part, back);
        if (hasPicture) p.drawImage(QPoint(0, 0), picture->image);
    });
    engine->setSystemClip(systemClip);
    const QRect name = content_.NameRect();
    if (content_.NameShown() && region.intersects(name)) {
        painter.setPen(content_.NameColour());
        painter.setFont(window_.font());
        painter.drawText(name, Qt::AlignLeft | Qt::AlignTop, content_.NameCaption());
    }
}
