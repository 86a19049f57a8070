// Paints the glyph field fast: one sprite per distinct look, made once, and a damage region from
// the glyphs' ink (GlyphDamage), so it covers little more than the ink and stays a bounded
// number of rectangles however many glyphs move.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <functional>
#include <vector>

#include "qt/platform/ScreenMetrics.h"
#include "qt/saver/PictographFont.h"
#include "saver/GlyphDamage.h"
#include "saver/GlyphField.h"
#include "saver/GlyphLooks.h"

class QPainter;

class GlyphRenderer {
public:
    GlyphRenderer(PictographFont& font, const ScreenMetrics& metrics);

    // Where a glyph's label lies, in pixels of the window.
    QRect PixelRect(const Glyph& glyph) const;
    // Where glyph i puts ink: the part of its label its sprite covers.
    QRect InkRect(size_t i, const Glyph& glyph) const;

    // Brings the sprites up to the field's look (cheap when nothing changed).
    void Sync(const GlyphField& field);

    // Everything that changed since the last call: the old and new places of each glyph that
    // moved, as spans within whole rows. The places returned count as painted.
    QRegion TakeDamage(const GlyphField& field);
    // The same change as each changed glyph's old and new ink (GlyphDamage::TakeInk), for a
    // painter that pays for pixels more than for rectangles; valid until the next call.
    const std::vector<QRect>& TakeInkDamage(const GlyphField& field);

    // Restores what lies under the glyphs in one rectangle of a frame.
    using BackdropPainter = std::function<void(QPainter&, const QRect&)>;

    // Paints the region rectangle by rectangle, each under a clip of that rectangle alone (a
    // clip of many rectangles sends the raster engine down its slow, span-by-span path): the
    // backdrop, when given, then every shown glyph that meets the rectangle, in object order.
    // The painter's clip is left as it was.
    void Paint(QPainter& painter, const QRegion& region, const GlyphField& field,
               const BackdropPainter& backdrop = {});

    static constexpr int kRowPixels = GlyphDamage::kRowPixels;

    // A shown glyph's sprite and where its ink lies.
    struct Placed {
        QRect rect;
        const QImage* image;
    };
    // The shown glyphs whose ink meets bounds, in object order; valid until the next call.
    const std::vector<Placed>& Placements(const QRect& bounds, const GlyphField& field);

private:
    // The ink of a glyph's label, cut to its bounding box, and where that box lies in the label.
    struct Sprite {
        QImage image;
        QPoint offset;
    };
    Sprite MakeSprite(const Glyph& glyph) const;
    // Fills ink_ with where each glyph puts ink now.
    void ReadInk(const GlyphField& field);
    // Visible and among the objects the field moves.
    static bool Shown(const GlyphField& field, size_t i);

    PictographFont& font_;
    const ScreenMetrics& metrics_;
    SpritesByLook<Sprite> spriteOf_;  // per glyph, one shared image per look
    GlyphDamage damage_;
    // Per frame, kept between frames to spare the allocations.
    std::vector<::PixelRect> ink_;  // the core type, not the method
    std::vector<QRect> rects_;
    // The glyphs a paint draws, kept between frames to spare the allocation.
    std::vector<Placed> placed_;
};
