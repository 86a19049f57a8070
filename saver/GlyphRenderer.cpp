// Sprites, damage tiles and the glyph paint.
#include "saver/GlyphRenderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Red sits in the lowest byte: 0xFF8040 gives red 64, green 128 and blue 255. Bits above the low
// 24 are ignored.
QColor FromPacked(int32_t packed) {
    return QColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

}  // namespace

bool GlyphRenderer::Shown(const GlyphField& field, size_t i) {
    // The template alone, with no objects asked for, is a design-time object: not shown.
    return i < static_cast<size_t>(field.ObjectCount()) && field.Label1()[i].visible;
}

GlyphRenderer::GlyphRenderer(PictographFont& font, const ScreenMetrics& metrics)
    : font_(font), metrics_(metrics) {}

QRect GlyphRenderer::PixelRect(const Glyph& glyph) const {
    // The label's own size in whole pixels; its place rounded down, as the window's are.
    const int x = metrics_.ToPixelsX(glyph.left);
    const int y = metrics_.ToPixelsY(glyph.top);
    // At 15 twips to a pixel a width of 100 is 6.67 and becomes 7. A negative size ends as 0, an
    // empty rectangle.
    const int w = static_cast<int>(std::lround(glyph.width / metrics_.twipsPerPixelX));
    const int h = static_cast<int>(std::lround(glyph.height / metrics_.twipsPerPixelY));
    return QRect(x, y, std::max(w, 0), std::max(h, 0));
}

QRect GlyphRenderer::InkRect(size_t i, const Glyph& glyph) const {
    if (i >= spriteOf_.size()) return PixelRect(glyph);  // not synced yet: the whole label
    const Sprite& sprite = spriteOf_[i];
    // A glyph without ink has a null image of size 0 by 0, so its rectangle is empty and marks no
    // tiles.
    return QRect(PixelRect(glyph).topLeft() + sprite.offset, sprite.image.size());
}

GlyphRenderer::Sprite GlyphRenderer::MakeSprite(const Glyph& glyph) const {
    const QRect r = PixelRect(glyph);
    // At least one pixel each way, because a painter cannot open a null image.
    QImage label(std::max(r.width(), 1), std::max(r.height(), 1),
                 QImage::Format_ARGB32_Premultiplied);
    label.fill(Qt::transparent);
    {
        // The scope ends the painter before the pixels are read below.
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
    // right is still -1 when no pixel had ink; Paint skips the null image.
    if (right < 0) return Sprite{QImage(), QPoint()};
    // Both corners are inclusive: left 3 and right 5 make a width of 3. The offset puts the
    // cut-out back at its place within the label.
    const QRect ink(QPoint(left, top), QPoint(right, bottom));
    return Sprite{label.copy(ink), ink.topLeft()};
}

void GlyphRenderer::Sync(const GlyphField& field) {
    const auto& glyphs = field.Label1();
    // A glyph that only moves needs no new sprite. A change of caption, font size or colour is
    // picked up here only if the field's LookVersion changes with it.
    if (field.LookVersion() == syncedLook_ && spriteOf_.size() == glyphs.size()) return;
    syncedLook_ = field.LookVersion();
    // Glyphs that look alike share one image; images of looks no glyph has any more go.
    QHash<SpriteKey, Sprite> kept;
    spriteOf_.resize(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const SpriteKey key{g.caption, g.fontSize, g.foreColour};
        auto it = kept.constFind(key);
        if (it == kept.constEnd()) {
            // An image is sought first among this round's, then among the last round's, and drawn
            // only when both lack it: three new glyphs of one look cost one MakeSprite.
            const auto old = sprites_.constFind(key);
            it = kept.insert(key, old != sprites_.constEnd() ? *old : MakeSprite(g));
        }
        spriteOf_[i] = *it;
    }
    sprites_ = std::move(kept);
    // Added entries start as null rectangles, meaning nothing of them is on the screen yet.
    painted_.resize(glyphs.size());
}

// right() and bottom() are the last pixels inside, so no extra tile is marked: with tiles of 32,
// say, x 30 to 33 marks columns 0 and 1. The limits keep the indexes within dirty_, which must
// already have its size.
void GlyphRenderer::MarkTiles(const QRect& rect) {
    if (rect.isEmpty()) return;
    const int c0 = std::max(rect.left() / kTilePixels, 0);
    const int c1 = std::min(rect.right() / kTilePixels, tileColumns_ - 1);
    const int r0 = std::max(rect.top() / kTilePixels, 0);
    const int r1 = std::min(rect.bottom() / kTilePixels, tileRows_ - 1);
    for (int row = r0; row <= r1; ++row) {
        uint8_t* line = dirty_.data() + size_t(row) * size_t(tileColumns_);
        for (int col = c0; col <= c1; ++col)
            line[col] = 1;
    }
}

// Compares where each glyph's ink is now with where it was at the last call, and records the new
// place as painted. The caller therefore has to paint the returned region: a second call with
// nothing changed returns an empty one.
QRegion GlyphRenderer::TakeDamage(const GlyphField& field) {
    Sync(field);
    const QRect screen(QPoint(0, 0), metrics_.geometry.size());
    // Rounded up so that a partial tile at the edge counts: 100 pixels with tiles of 32 need 4
    // columns.
    const int columns = (screen.width() + kTilePixels - 1) / kTilePixels;
    const int rows = (screen.height() + kTilePixels - 1) / kTilePixels;
    if (columns != tileColumns_ || rows != tileRows_) {
        tileColumns_ = columns;
        tileRows_ = rows;
    }
    dirty_.assign(size_t(columns) * size_t(rows), 0);

    const auto& glyphs = field.Label1();
    bool any = false;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // A glyph that has just been hidden gets a null rectangle, so its old place is still
        // marked and then wiped.
        const QRect now = Shown(field, i) ? InkRect(i, glyphs[i]) : QRect();
        if (now == painted_[i]) continue;
        // The old place needs the backdrop back and the new one needs the glyph, so both are
        // marked.
        MarkTiles(painted_[i] & screen);
        MarkTiles(now & screen);
        painted_[i] = now;
        any = true;
    }
    if (!any) return {};

    // One rectangle per run of dirty tiles in a row: already in the banded form QRegion keeps.
    std::vector<QRect> rects;
    for (int row = 0; row < rows; ++row) {
        const uint8_t* line = dirty_.data() + size_t(row) * size_t(columns);
        // The body moves col itself: the flags 0 1 1 0 1 give two rectangles, columns 1 to 2 and
        // column 4.
        for (int col = 0; col < columns;) {
            if (!line[col]) {
                ++col;
                continue;
            }
            const int start = col;
            while (col < columns && line[col])
                ++col;
            // Cutting to the screen trims tiles that reach past its right or bottom edge.
            rects.emplace_back(QRect(start * kTilePixels, row * kTilePixels,
                                     (col - start) * kTilePixels, kTilePixels) &
                               screen);
        }
    }
    QRegion region;
    // setRects needs rectangles that do not overlap, sorted by top and then left, so the order of
    // the loops above matters.
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

void GlyphRenderer::Paint(QPainter& painter, const QRegion& region, const GlyphField& field,
                          const BackdropPainter& backdrop) {
    const auto& glyphs = field.Label1();
    const QRect bounds = region.boundingRect();
    // Sprites date from the last Sync, which TakeDamage runs; glyphs added since then have none
    // and are left out.
    const size_t n = std::min(glyphs.size(), spriteOf_.size());
    placed_.clear();
    for (size_t i = 0; i < n; ++i) {
        if (!Shown(field, i) || spriteOf_[i].image.isNull()) continue;
        const QRect r = InkRect(i, glyphs[i]);
        // The pointer leads into spriteOf_, which must not be resized until the drawing below is
        // done.
        if (bounds.intersects(r)) placed_.push_back(Placed{r, &spriteOf_[i].image});
    }
    painter.save();
    for (const QRect& part : region) {
        // A glyph may cross several rectangles and is drawn once in each. The clip keeps its
        // half-transparent edges from being blended twice on the same pixels.
        painter.setClipRect(part);
        // The backdrop goes first, since it wipes the ink of glyphs that have moved away.
        if (backdrop) backdrop(painter, part);
        const int left = part.left(), right = part.right();
        const int top = part.top(), bottom = part.bottom();
        // placed_ follows the field's order, so where glyphs overlap the later one lies on top,
        // whatever the region.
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
