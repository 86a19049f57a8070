// Which parts of the surface a frame must repaint: the old and new ink of every glyph that
// changed, as tight spans in rows of fixed height, so the parts stay few however many glyphs
// move and cover little more than the ink. Pixels; the front end supplies the ink rectangles.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry/Pixels.h"

class GlyphDamage {
public:
    // Rows are this tall: a toolkit's region splits its rectangles wherever another one starts
    // or ends, so row-aligned edges keep the count near the number of glyphs.
    static constexpr int kRowPixels = 32;
    // Spans in a row closer than this merge: one request fewer to paint and flush is worth
    // more than this many pixels more.
    static constexpr int kMergeGapPixels = 16;

    // inkNow[i] is where glyph i puts ink now (empty when it does not show). Returns what
    // changed since the last call, within a surface of width x height, as rectangles sorted by
    // rows then left to right, never overlapping; empty when nothing changed. The places given
    // count as painted from now on.
    const std::vector<PixelRect>& Take(const std::vector<PixelRect>& inkNow, int width, int height);
    // The same change as the ink itself, for a painter that pays per pixel more than per
    // rectangle: per glyph that changed, in glyph order, its old and new ink cut to the surface,
    // or their bounding box where that is no larger than the two apart. The rectangles may
    // overlap. The places given count as painted from now on, as with Take.
    const std::vector<PixelRect>& TakeInk(const std::vector<PixelRect>& inkNow, int width,
                                          int height);

private:
    struct Span {
        int left;
        int right;
        friend bool operator==(const Span&, const Span&) = default;
    };
    void MarkRows(const PixelRect& rect);

    std::vector<PixelRect> painted_;  // per glyph, where it was last painted
    // Kept between frames to spare the allocations.
    std::vector<std::vector<Span>> rows_;
    std::vector<PixelRect> rects_;
};
