// Sprites drawn with QPainter, the damage in Qt's shapes, and the glyph paint.
#include "qtlayer/GlyphRenderer.h"

#include <QPainter>
#include <utility>

#include "paint/Canvas.h"
#include "qtlayer/PictographFont.h"
#include "qtlayer/QtPixels.h"
#include "saver/PictographTable.h"

namespace {

QRect ToQRect(const ::PixelRect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}

::PixelRect FromQRect(const QRect& r) {
    return ::PixelRect{r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

GlyphRenderer::GlyphRenderer(const ScreenMetrics& metrics)
    : metrics_(metrics), sprites_(metrics.scale, [this](const Glyph& glyph, PixelSize label) {
          return MakeSprite(glyph, label);
      }) {}

QRect GlyphRenderer::PixelRect(const Glyph& glyph) const {
    return ToQRect(sprites_.LabelRect(glyph));
}

QRect GlyphRenderer::InkRect(size_t i, const Glyph& glyph) const {
    return ToQRect(sprites_.InkRect(i, glyph));
}

GlyphSprite<GlyphRenderer::Sprite> GlyphRenderer::MakeSprite(const Glyph& glyph,
                                                             PixelSize size) const {
    QImage label(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
    label.fill(Qt::transparent);
    {
        QPainter p(&label);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(PictographFont::FontForPixels(metrics_.scale.FontPixels(glyph.fontSize)));
        p.setPen(FromPacked(glyph.foreColour));
        // A label clips its text to itself: whatever ink lies outside the box is not drawn.
        p.drawText(QRect(0, 0, label.width(), label.height()), Qt::AlignLeft | Qt::AlignTop,
                   PictographFont::Text(ShownCharacter(glyph.caption)));
    }
    // Only the inked part is kept: less to blend, and less to repaint when the glyph moves.
    const ::PixelRect ink = InkBounds(PixelsOf(label));
    if (ink.Empty()) return GlyphSprite<Sprite>{};
    QImage cut = label.copy(ToQRect(ink));
    const qint64 key = cut.cacheKey();
    return GlyphSprite<Sprite>{Sprite{std::move(cut), key}, ink};
}

const std::vector<::PixelRect>& GlyphRenderer::TakeInk(const GlyphField& field) {
    const QSize size = Surface();
    return sprites_.TakeInk(field, PixelSize{size.width(), size.height()});
}

const std::vector<QRect>& GlyphRenderer::TakeInkDamage(const GlyphField& field) {
    rects_.clear();
    for (const ::PixelRect& r : TakeInk(field))
        rects_.push_back(ToQRect(r));
    return rects_;
}

QRegion GlyphRenderer::TakeDamage(const GlyphField& field) {
    const QSize size = Surface();
    const std::vector<::PixelRect>& damage =
        sprites_.TakeRows(field, PixelSize{size.width(), size.height()});
    if (damage.empty()) return {};
    // Already the banded form QRegion keeps.
    rects_.clear();
    for (const ::PixelRect& r : damage)
        rects_.push_back(ToQRect(r));
    QRegion region;
    region.setRects(rects_.data(), static_cast<int>(rects_.size()));
    return region;
}

void GlyphRenderer::Paint(QPainter& painter, const QRegion& region, const GlyphField& field,
                          const BackdropPainter& backdrop) {
    sprites_.Sync(field);
    const std::vector<Painting>& painted = sprites_.Painted();
    painter.save();
    for (const QRect& part : region) {
        painter.setClipRect(part);
        if (backdrop) backdrop(painter, part);
        for (const uint32_t i : sprites_.Meeting(FromQRect(part))) {
            const Painting& p = painted[i];
            const QImage& image = p.image->image;
            if (!image.isNull()) painter.drawImage(QPoint(p.rect.left, p.rect.top), image);
        }
    }
    painter.restore();
}
