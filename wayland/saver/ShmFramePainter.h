// Paints the saver's frames into a buffer's pixels with Qt's raster engine, rectangle by
// rectangle: the backdrop (back colour and desktop picture), the glyph sprites that meet the
// rectangle, in object order, and the maker's name over them.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

#include "qt/platform/Picture.h"
#include "qt/saver/GlyphRenderer.h"

class ShmFramePainter {
public:
    void SetBackColour(QColor back) { back_ = back; }
    // The picture from the covered area's top-left corner, one pixel per pixel; none for the
    // back colour alone.
    void SetPicture(PicturePtr picture) { picture_ = std::move(picture); }
    // The maker's name in its box (covered-area pixels), drawn once into an image of its own;
    // an empty box draws none.
    void SetLabel(const QRect& box, const QString& text, const QFont& font, QColor colour);

    // Paints each rectangle (target pixels; the target's top-left lies at origin in the covered
    // area) whole, so overlapping ones give the same pixels.
    void Paint(QImage& target, QPoint origin, const std::vector<QRect>& rects,
               const std::vector<GlyphRenderer::Placed>& glyphs) const;

private:
    QColor back_{Qt::black};
    PicturePtr picture_;
    QRect labelBox_;
    QString labelText_;
    QFont labelFont_;
    QColor labelColour_;
    QImage label_;
};
