// The frame paint into shared-memory pixels.
#include "wayland/saver/ShmFramePainter.h"

#include <QPainter>

namespace {

// The label's text is sized in points for a screen of this many dots per inch, as the saver's
// twips are (15 to the pixel).
constexpr double kLogicalDpi = 96.0;
constexpr double kInchesPerMetre = 39.37007874;

}  // namespace

void ShmFramePainter::SetLabel(const QRect& box, const QString& text, const QFont& font,
                               QColor colour) {
    if (box == labelBox_ && text == labelText_ && font == labelFont_ && colour == labelColour_)
        return;
    labelBox_ = box;
    labelText_ = text;
    labelFont_ = font;
    labelColour_ = colour;
    label_ = QImage();
    if (box.isEmpty()) return;
    label_ = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
    label_.setDotsPerMeterX(qRound(kLogicalDpi * kInchesPerMetre));
    label_.setDotsPerMeterY(qRound(kLogicalDpi * kInchesPerMetre));
    label_.fill(Qt::transparent);
    QPainter p(&label_);
    p.setPen(colour);
    p.setFont(font);
    p.drawText(QRect(QPoint(0, 0), box.size()), Qt::AlignLeft | Qt::AlignTop, text);
}

void ShmFramePainter::Paint(QImage& target, QPoint origin, const std::vector<QRect>& rects,
                            const std::vector<GlyphRenderer::Placed>& glyphs) const {
    if (rects.empty()) return;
    QPainter p(&target);
    p.translate(-origin);
    const bool hasPicture = picture_ && !picture_->image.isNull();
    const QRect pictureArea = hasPicture ? picture_->image.rect() : QRect();
    for (const QRect& local : rects) {
        const QRect part = local.translated(origin);
        p.setClipRect(part);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        if (!pictureArea.contains(part)) p.fillRect(part, back_);
        if (hasPicture) {
            const QRect shown = part & pictureArea;
            if (!shown.isEmpty()) p.drawImage(shown.topLeft(), picture_->image, shown);
        }
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (const GlyphRenderer::Placed& glyph : glyphs) {
            if (glyph.rect.intersects(part)) p.drawImage(glyph.rect.topLeft(), *glyph.image);
        }
        if (!label_.isNull() && labelBox_.intersects(part))
            p.drawImage(labelBox_.topLeft(), label_);
    }
}
