// Sprites drawn with QPainter, the damage in Qt's shapes, and the glyph paint.
#include "qtlayer/GlyphRenderer.h"

#include <QPainter>
#include <utility>

#include "geometry/DeviceRatio.h"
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

// A label's text into an image of the label's size (in the image's logical pixels).
void DrawLabel(QImage& label, int fontPixels, const QColor& colour, const QString& text) {
    label.fill(Qt::transparent);
    QPainter p(&label);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(PictographFont::FontForPixels(fontPixels));
    p.setPen(colour);
    // A label clips its text to itself: whatever ink lies outside the box is not drawn.
    const QSize size = label.deviceIndependentSize().toSize();
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop, text);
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
    const int fontPixels = metrics_.scale.FontPixels(glyph.fontSize);
    const QColor colour = FromPacked(glyph.foreColour);
    const QString text = PictographFont::Text(ShownCharacter(glyph.caption));
    DrawLabel(label, fontPixels, colour, text);
    // Only the inked part is kept: less to blend, and less to repaint when the glyph moves.
    const ::PixelRect ink = InkBounds(PixelsOf(label));
    if (ink.Empty()) return GlyphSprite<Sprite>{};
    QImage cut = label.copy(ToQRect(ink));
    const qint64 key = cut.cacheKey();
    return GlyphSprite<Sprite>{Sprite{std::move(cut), key, fontPixels, text, colour, size, ink, {}},
                               ink};
}

const QImage& GlyphRenderer::ScaledImage(const Sprite& sprite, double scale) {
    if (!(scale > 1.0) || sprite.image.isNull()) return sprite.image;
    for (const auto& [at, image] : sprite.scaled)
        if (at == scale) return image;
    const ::PixelRect device =
        DeviceRect(::PixelRect{0, 0, sprite.label.width, sprite.label.height}, scale);
    QImage label(device.width, device.height, QImage::Format_ARGB32_Premultiplied);
    label.setDevicePixelRatio(scale);
    DrawLabel(label, sprite.fontPixels, sprite.colour, sprite.text);
    // Ink beyond the logical ink's device pixels would lie outside what the damage repairs.
    QImage cut = label.copy(ToQRect(DeviceRect(sprite.ink, scale)));
    cut.setDevicePixelRatio(1.0);
    sprite.scaled.emplace_back(scale, std::move(cut));
    return sprite.scaled.back().second;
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
