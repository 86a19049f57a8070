// The glyph field as sprites: one image per look (GlyphLooks), where each glyph's label and ink
// lie in pixels, what a frame must repaint (GlyphDamage), and which sprites meet a part of the
// surface. The front end makes the images and draws them; every place is worked out here.
//
// What the surface shows is the field as it stood at the last take: a frame paints from one take
// to the next. Any other paint (an expose, a full repaint) draws the glyphs where that take left
// them, never where the field has moved them since, or the next frame, which repaints only the
// places the take knows, would leave that paint's glyphs behind.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "geometry/Pixels.h"
#include "geometry/Twips.h"
#include "saver/GlyphDamage.h"
#include "saver/GlyphField.h"
#include "saver/GlyphLooks.h"
#include "saver/LabelGeometry.h"

// A glyph's look drawn once: Image is the front end's own and cheap to copy (an implicitly
// shared image, a shared pointer); ink is where it lies within the label, empty for a look
// without ink.
template <typename Image>
struct GlyphSprite {
    Image image{};
    PixelRect ink;
};

template <typename Image>
class GlyphSprites {
public:
    using Sprite = GlyphSprite<Image>;
    // Draws a glyph's look into a label of this size in pixels; called once per look.
    using Make = std::function<Sprite(const Glyph& glyph, PixelSize label)>;
    // A shown glyph's sprite and where its ink lies on the surface.
    struct Placed {
        PixelRect rect;
        const Image* image;
    };

    GlyphSprites(const PixelScale& scale, Make make) : scale_(scale), make_(std::move(make)) {}

    // Where a glyph's label lies.
    PixelRect LabelRect(const Glyph& glyph) const { return LabelPixels(glyph, scale_); }
    // Where glyph i puts ink: the part of its label its sprite covers; the whole label before
    // the sprites are synced.
    PixelRect InkRect(std::size_t i, const Glyph& glyph) const {
        const PixelRect label = LabelRect(glyph);
        if (i >= sprites_.size()) return label;
        const PixelRect& ink = sprites_[i].ink;
        if (ink.Empty()) return PixelRect{};
        return PixelRect{label.left + ink.left, label.top + ink.top, ink.width, ink.height};
    }

    // Brings the sprites up to the field's looks (cheap when no look changed).
    void Sync(const GlyphField& field) {
        sprites_.Sync(field, [this](const Glyph& glyph) {
            const PixelRect label = LabelRect(glyph);
            return make_(glyph, PixelSize{std::max(label.width, 1), std::max(label.height, 1)});
        });
    }

    // Where every glyph puts ink now, empty where it shows none.
    const std::vector<PixelRect>& ReadInk(const GlyphField& field) {
        Sync(field);
        const std::vector<Glyph>& glyphs = field.Label1();
        ink_.resize(glyphs.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            ink_[i] = field.Shown(i) ? InkRect(i, glyphs[i]) : PixelRect{};
        return ink_;
    }
    // What changed since the last take, within the surface, as row spans (GlyphDamage::Take);
    // the places count as painted from now on.
    const std::vector<PixelRect>& TakeRows(const GlyphField& field, PixelSize surface) {
        KeepPainted(field);
        return damage_.Take(ink_, surface.width, surface.height);
    }
    // The same change as each changed glyph's old and new ink (GlyphDamage::TakeInk).
    const std::vector<PixelRect>& TakeInk(const GlyphField& field, PixelSize surface) {
        KeepPainted(field);
        return damage_.TakeInk(ink_, surface.width, surface.height);
    }

    // The glyphs whose ink meets bounds, in object order, where the last take counted them as
    // painted; none before the first take. Valid until the next take or call.
    const std::vector<Placed>& Placements(const PixelRect& bounds) {
        placed_.clear();
        for (const Kept& k : painted_) {
            if (k.rect.Intersects(bounds)) placed_.push_back(Placed{k.rect, &k.image});
        }
        return placed_;
    }
    // Every glyph the last take counted as painted, in object order.
    const std::vector<Placed>& Painted() {
        placed_.clear();
        for (const Kept& k : painted_)
            placed_.push_back(Placed{k.rect, &k.image});
        return placed_;
    }

    // How many distinct looks are held.
    std::size_t Looks() const { return sprites_.Looks(); }

private:
    // A painted glyph's ink and its own copy of the sprite, so it stays what was painted.
    struct Kept {
        PixelRect rect;
        Image image;
    };
    void KeepPainted(const GlyphField& field) {
        ReadInk(field);
        painted_.clear();
        for (std::size_t i = 0; i < ink_.size() && i < sprites_.size(); ++i) {
            if (!ink_[i].Empty()) painted_.push_back(Kept{ink_[i], sprites_[i].image});
        }
    }

    const PixelScale& scale_;
    Make make_;
    SpritesByLook<Sprite> sprites_;  // per glyph, one shared image per look
    GlyphDamage damage_;
    // Kept between frames to spare the allocations.
    std::vector<PixelRect> ink_;
    std::vector<Kept> painted_;
    std::vector<Placed> placed_;
};
