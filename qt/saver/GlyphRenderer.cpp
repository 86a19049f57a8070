// Sprites, the damage region and the glyph paint.
#include "qt/saver/GlyphRenderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "qt/platform/PackedQColor.h"

bool GlyphRenderer::Shown(const GlyphField& field, size_t i) {
    return field.Shown(i);
}

GlyphRenderer::GlyphRenderer(PictographFont& font, const ScreenMetrics& metrics)
    : font_(font), metrics_(metrics) {}

QRect GlyphRenderer::PixelRect(const Glyph& glyph) const {
    // The label's own size in whole pixels; its place rounded down, as the window's are.
    const int x = metrics_.ToPixelsX(glyph.left);
    const int y = metrics_.ToPixelsY(glyph.top);
    const int w = static_cast<int>(std::lround(glyph.width / metrics_.twipsPerPixelX));
    const int h = static_cast<int>(std::lround(glyph.height / metrics_.twipsPerPixelY));
    return QRect(x, y, std::max(w, 0), std::max(h, 0));
}

QRect GlyphRenderer::InkRect(size_t i, const Glyph& glyph) const {
    if (i >= spriteOf_.size()) return PixelRect(glyph);  // not synced yet: the whole label
    const Sprite& sprite = spriteOf_[i];
    return QRect(PixelRect(glyph).topLeft() + sprite.offset, sprite.image.size());
}

GlyphRenderer::Sprite GlyphRenderer::MakeSprite(const Glyph& glyph) const {
    const QRect r = PixelRect(glyph);
    QImage label(std::max(r.width(), 1), std::max(r.height(), 1),
                 QImage::Format_ARGB32_Premultiplied);
    label.fill(Qt::transparent);
    {
        QPainter p(&label);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font_.FontFor(glyph.fontSize));
        p.setPen(FromPacked(glyph.foreColour));
        // A label clips its text to itself: whatever ink lies outside the box is not drawn.
        p.drawText(QRect(0, 0, label.width(), label.height()), Qt::AlignLeft | Qt::AlignTop,
                   PictographFont::Text(glyph.caption));
    }
    // Only the inked part is kept: less to blend, and less to repaint when the glyph moves.
    int left = label.width(), right = -1, top = label.height(), bottom = -1;
    for (int y = 0; y < label.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(label.constScanLine(y));
        for (int x = 0; x < label.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return Sprite{QImage(), QPoint()};
    const QRect ink(QPoint(left, top), QPoint(right, bottom));
    return Sprite{label.copy(ink), ink.topLeft()};
}

void GlyphRenderer::Sync(const GlyphField& field) {
    spriteOf_.Sync(field, [this](const Glyph& glyph) { return MakeSprite(glyph); });
}

void GlyphRenderer::ReadInk(const GlyphField& field) {
    Sync(field);
    const auto& glyphs = field.Label1();
    ink_.resize(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const QRect r = Shown(field, i) ? InkRect(i, glyphs[i]) : QRect();
        ink_[i] = r.isEmpty() ? ::PixelRect{} : ::PixelRect{r.x(), r.y(), r.width(), r.height()};
    }
}

const std::vector<QRect>& GlyphRenderer::TakeInkDamage(const GlyphField& field) {
    ReadInk(field);
    const QSize size = metrics_.geometry.size();
    rects_.clear();
    for (const ::PixelRect& r : damage_.TakeInk(ink_, size.width(), size.height()))
        rects_.emplace_back(r.left, r.top, r.width, r.height);
    return rects_;
}

QRegion GlyphRenderer::TakeDamage(const GlyphField& field) {
    ReadInk(field);
    const QSize size = metrics_.geometry.size();
    const std::vector<::PixelRect>& damage = damage_.Take(ink_, size.width(), size.height());
    if (damage.empty()) return {};
    // Already the banded form QRegion keeps.
    rects_.clear();
    for (const ::PixelRect& r : damage)
        rects_.emplace_back(r.left, r.top, r.width, r.height);
    QRegion region;
    region.setRects(rects_.data(), static_cast<int>(rects_.size()));
    return region;
}

const std::vector<GlyphRenderer::Placed>& GlyphRenderer::Placements(const QRect& bounds,
                                                                    const GlyphField& field) {
    const auto& glyphs = field.Label1();
    const size_t n = std::min(glyphs.size(), spriteOf_.size());
    placed_.clear();
    for (size_t i = 0; i < n; ++i) {
        if (!Shown(field, i) || spriteOf_[i].image.isNull()) continue;
        const QRect r = InkRect(i, glyphs[i]);
        if (bounds.intersects(r)) placed_.push_back(Placed{r, &spriteOf_[i].image});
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
