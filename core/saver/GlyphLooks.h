// Glyphs that look alike (the same character, size and colour) share one sprite: a front end
// makes a sprite once per look, and the sprites of looks no glyph has any more are let go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "saver/GlyphField.h"

// Sprite is the front end's own: cheap to copy (an implicitly shared image, a shared pointer).
template <typename Sprite>
class SpritesByLook {
public:
    // Brings the sprites up to the field's looks, calling make(glyph) for a look not seen
    // before; cheap when no look changed since the last call.
    template <typename Make>
    void Sync(const GlyphField& field, Make&& make) {
        const std::vector<Glyph>& glyphs = field.Label1();
        if (field.LookVersion() == synced_ && perGlyph_.size() == glyphs.size()) return;
        synced_ = field.LookVersion();
        std::map<Look, Sprite> kept;
        perGlyph_.resize(glyphs.size());
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const Glyph& glyph = glyphs[i];
            const Look look{glyph.caption, glyph.fontSize, glyph.foreColour};
            auto it = kept.find(look);
            if (it == kept.end()) {
                const auto old = byLook_.find(look);
                it = kept.emplace(look, old != byLook_.end() ? old->second : make(glyph)).first;
            }
            perGlyph_[i] = it->second;
        }
        byLook_ = std::move(kept);
    }

    // Glyph i's sprite; the glyphs synced so far.
    const Sprite& operator[](size_t i) const { return perGlyph_[i]; }
    size_t size() const { return perGlyph_.size(); }
    // How many distinct looks are held.
    size_t Looks() const { return byLook_.size(); }

private:
    using Look = std::tuple<uint8_t, int16_t, int32_t>;
    uint64_t synced_ = ~uint64_t{0};
    std::map<Look, Sprite> byLook_;
    std::vector<Sprite> perGlyph_;
};
