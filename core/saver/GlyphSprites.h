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
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "geometry/Pixels.h"
#include "geometry/Twips.h"
#include "saver/GlyphDamage.h"
#include "saver/GlyphField.h"
#include "saver/GlyphLooks.h"
#include "saver/LabelGeometry.h"
#include "saver/PlacementIndex.h"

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

    // Every glyph the last take counted as painted, in object order, where it counted it;
    // none before the first take. Valid until the next take.
    const std::vector<Placed>& Painted() const { return painted_; }
    // Which of Painted() meet part: their places in it, ascending. Found through an index of
    // the take's placements, so a frame's cost follows its parts, not parts x glyphs. Valid
    // until the next take or call.
    const std::vector<uint32_t>& Meeting(const PixelRect& part) { return index_.Meeting(part); }
    // The glyphs whose ink meets bounds, as Painted() has them, in object order. Valid until
    // the next take or call.
    const std::vector<Placed>& Placements(const PixelRect& bounds) {
        placed_.clear();
        for (const uint32_t i : Meeting(bounds))
            placed_.push_back(painted_[i]);
        return placed_;
    }

    // How many distinct looks are held.
    std::size_t Looks() const { return sprites_.Looks(); }

private:
    void KeepPainted(const GlyphField& field) {
        ReadInk(field);
        // Each painted glyph keeps its own copy of the sprite, so it stays what was painted
        // whatever the looks become. While no look changed and the same glyphs show, the
        // copies of the last take are these already: the images are not touched at all.
        const bool sameLooks = field.LookVersion() == paintedLooks_;
        paintedLooks_ = field.LookVersion();
        paintedRects_.clear();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < ink_.size() && i < sprites_.size(); ++i) {
            if (ink_[i].Empty()) continue;
            paintedRects_.push_back(ink_[i]);
            if (kept == paintedImages_.size()) {
                paintedImages_.emplace_back();
                paintedGlyphs_.push_back(~std::size_t{0});
            }
            if (!sameLooks || paintedGlyphs_[kept] != i) {
                paintedImages_[kept] = sprites_[i].image;
                paintedGlyphs_[kept] = i;
            }
            ++kept;
        }
        paintedImages_.resize(kept);
        paintedGlyphs_.resize(kept);
        painted_.clear();
        for (std::size_t k = 0; k < paintedRects_.size(); ++k)
            painted_.push_back(Placed{paintedRects_[k], &paintedImages_[k]});
        index_.Build(paintedRects_);
    }

    const PixelScale& scale_;
    Make make_;
    SpritesByLook<Sprite> sprites_;  // per glyph, one shared image per look
    GlyphDamage damage_;
    // Kept between frames to spare the allocations.
    std::vector<PixelRect> ink_;
    std::vector<PixelRect> paintedRects_;
    std::vector<Image> paintedImages_;
    std::vector<std::size_t> paintedGlyphs_;  // which glyph each painted image is of
    uint64_t paintedLooks_ = ~uint64_t{0};    // the field's looks when they were copied
    std::vector<Placed> painted_;
    PlacementIndex index_;
    std::vector<Placed> placed_;
};
