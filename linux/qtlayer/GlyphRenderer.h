// Paints the glyph field with Qt: one sprite per look drawn with QPainter, the damage as a region
// of row spans or as the changed glyphs' ink, and the paint of a region rectangle by rectangle.
// Where everything lies is the core's (GlyphSprites).
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "qtlayer/ScreenMetrics.h"
#include "saver/GlyphDamage.h"
#include "saver/GlyphField.h"
#include "saver/GlyphSprites.h"

class QPainter;

class GlyphRenderer {
public:
    explicit GlyphRenderer(const ScreenMetrics& metrics);

    // Where a glyph's label lies, in pixels of the window.
    QRect PixelRect(const Glyph& glyph) const;
    // Where glyph i puts ink: the part of its label its sprite covers.
    QRect InkRect(size_t i, const Glyph& glyph) const;

    // Brings the sprites up to the field's look (cheap when nothing changed).
    void Sync(const GlyphField& field) { sprites_.Sync(field); }

    // Everything that changed since the last call: the old and new places of each glyph that
    // moved, as spans within whole rows. The places returned count as painted.
    QRegion TakeDamage(const GlyphField& field);
    // The same change as each changed glyph's old and new ink (GlyphDamage::TakeInk), for a
    // painter that pays for pixels more than for rectangles; valid until the next call.
    const std::vector<::PixelRect>& TakeInk(const GlyphField& field);
    // The same as Qt's rectangles.
    const std::vector<QRect>& TakeInkDamage(const GlyphField& field);

    // Restores what lies under the glyphs in one rectangle of a frame.
    using BackdropPainter = std::function<void(QPainter&, const QRect&)>;

    // Paints the region rectangle by rectangle, each under a clip of that rectangle alone (a
    // clip of many rectangles sends the raster engine down its slow, span-by-span path): the
    // backdrop, when given, then every glyph that meets the rectangle, in object order, where the
    // last take of the damage counted it as painted. The painter's clip is left as it was.
    void Paint(QPainter& painter, const QRegion& region, const GlyphField& field,
               const BackdropPainter& backdrop = {});

    static constexpr int kRowPixels = GlyphDamage::kRowPixels;

    // A look's sprite with its image's cache key, read once: a painter that keeps its own copy
    // of each look finds it without touching the image.
    struct Sprite {
        QImage image;
        qint64 key = 0;
        // What draws the look again at a device scale: its font's pixels, text and colour, its
        // label's size and its ink there (logical pixels); and the images drawn so far.
        int fontPixels = 0;
        QString text;
        QColor colour;
        PixelSize label;
        ::PixelRect ink;
        mutable std::vector<std::pair<double, QImage>> scaled;
    };
    // The sprite drawn at scale device pixels to each logical one, cut to its ink times the
    // scale, so it covers exactly the device pixels of its ink: the glyph's size stays, its
    // edges are the device's. The sprite's own image at scale 1; drawn once per scale.
    static const QImage& ScaledImage(const Sprite& sprite, double scale);
    // Every glyph the last take counted as painted, in object order, and which of them meet a
    // part (their places in Painted(), ascending), found without testing each one: what a
    // painter that goes part by part asks. Valid until the next take (Meeting: the next call).
    using Painting = GlyphSprites<Sprite>::Placed;
    const std::vector<Painting>& Painted() const { return sprites_.Painted(); }
    const std::vector<uint32_t>& Meeting(const ::PixelRect& part) { return sprites_.Meeting(part); }

    // How many distinct looks have a sprite.
    size_t Looks() const { return sprites_.Looks(); }

private:
    // A look drawn into a label of this size, cut to its ink.
    GlyphSprite<Sprite> MakeSprite(const Glyph& glyph, PixelSize label) const;
    QSize Surface() const { return metrics_.geometry.size(); }

    const ScreenMetrics& metrics_;
    GlyphSprites<Sprite> sprites_;
    // Per frame, kept between frames to spare the allocations.
    std::vector<QRect> rects_;
};
