// Sprites drawn with QPainter, the damage in Qt's shapes, and the glyph paint.
#include "qt/saver/GlyphRenderer.h"

#include <QPainter>

#include "paint/Canvas.h"
#include "qt/platform/PackedQColor.h"
#include "qt/saver/PictographFont.h"
#include "saver/PictographTable.h"

namespace {

// Turns glyph captions into sprites and paints them with Qt. MakeSprite draws a look once and cuts
// it to its ink; sprites_ keeps the results, tracks where each glyph was last painted and hands
// out the damage. A painter takes the damage first and then asks for Paint or Placements, which
// use the places that take recorded. These two helpers convert between Qt's rectangles and the
// core's at that border.
QRect ToQRect(const ::PixelRect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}

::PixelRect FromQRect(const QRect& r) {
    return ::PixelRect{r.x(), r.y(), r.width(), r.height()};
}

// A view, not a copy: the image must outlive it and stay unmodified. The last argument is the
// stride in pixels, so 160 bytes per line gives 40.
ConstCanvas PixelsOf(const QImage& image) {
    return ConstCanvas(reinterpret_cast<const uint32_t*>(image.constBits()), image.width(),
                       image.height(), image.bytesPerLine() / 4);
}

}  // namespace

GlyphRenderer::GlyphRenderer(const ScreenMetrics& metrics)
    : metrics_(metrics), sprites_(metrics.scale, [this](const Glyph& glyph, PixelSize label) {
          // The callback holds this, so the renderer must stay at one address for as long as
          // sprites_ may call it.
          return MakeSprite(glyph, label);
      }) {}

QRect GlyphRenderer::PixelRect(const Glyph& glyph) const {
    return ToQRect(sprites_.LabelRect(glyph));
}

QRect GlyphRenderer::InkRect(size_t i, const Glyph& glyph) const {
    return ToQRect(sprites_.InkRect(i, glyph));
}

GlyphSprite<QImage> GlyphRenderer::MakeSprite(const Glyph& glyph, PixelSize size) const {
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
    if (ink.Empty()) return GlyphSprite<QImage>{};
    return GlyphSprite<QImage>{label.copy(ToQRect(ink)), ink};
}

const std::vector<QRect>& GlyphRenderer::TakeInkDamage(const GlyphField& field) {
    const QSize size = Surface();
    rects_.clear();
    for (const ::PixelRect& r : sprites_.TakeInk(field, PixelSize{size.width(), size.height()}))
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
    // setRects takes the list as it stands and merges nothing, so the rows must come sorted and
    // free of overlaps.
    region.setRects(rects_.data(), static_cast<int>(rects_.size()));
    return region;
}

const std::vector<GlyphRenderer::Placed>& GlyphRenderer::Placements(const QRect& bounds,
                                                                    const GlyphField& field) {
    placed_.clear();
    sprites_.Sync(field);
    for (const auto& p : sprites_.Placements(FromQRect(bounds))) {
        if (!p.image->isNull()) placed_.push_back(Placed{ToQRect(p.rect), p.image});
    }
    return placed_;
}

void GlyphRenderer::Paint(QPainter& painter, const QRegion& region, const GlyphField& field,
                          const BackdropPainter& backdrop) {
    Placements(region.boundingRect(), field);
    painter.save();
    for (const QRect& part : region) {
        painter.setClipRect(part);
        if (backdrop) backdrop(painter, part);
        const int left = part.left(), right = part.right();
        const int top = part.top(), bottom = part.bottom();
        for (const Placed& p : placed_) {
            // Inline: this test runs for every glyph in every rectangle.
            if (p.rect.left() > right || p.rect.right() < left || p.rect.top() > bottom ||
                p.rect.bottom() < top) {
                continue;
            }
            painter.drawImage(p.rect.topLeft(), *p.image);
        }
    }
    painter.restore();
}
