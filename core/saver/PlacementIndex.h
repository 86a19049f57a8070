// Which of a frame's placed rectangles meet a part of the surface, without testing every one of
// them against every part: a grid of square cells over their bounds, built once per frame, each
// cell listing the rectangles that reach into it. A part then looks only at the few cells it
// covers, so a frame's cost follows the parts it repaints, not parts x glyphs.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/Pixels.h"

class PlacementIndex {
public:
    // A cell's side stays within these (powers of two); the grid has at most kMaxCells cells.
    static constexpr int kMinCellShift = 3;
    static constexpr int kMaxCellShift = 12;
    static constexpr int kMaxCells = 1 << 16;

    // Indexes rects by their place in the vector; empty ones meet nothing.
    void Build(const std::vector<PixelRect>& rects);
    // The places of the rects that meet part, ascending; valid until the next call or Build.
    const std::vector<uint32_t>& Meeting(const PixelRect& part);

    // The side of a cell, in pixels: about twice the rectangles' size, so a rectangle reaches
    // into few cells and a cell holds few rectangles.
    int CellPixels() const { return 1 << shift_; }

private:
    // The cell column or row of a coordinate within the bounds.
    int Column(int x) const { return (x - bounds_.left) >> shift_; }
    int Row(int y) const { return (y - bounds_.top) >> shift_; }

    std::vector<PixelRect> rects_;
    PixelRect bounds_;  // holds every non-empty rect
    int shift_ = kMinCellShift;
    int columns_ = 0;
    int rows_ = 0;
    // Cell c lists entries_[starts_[c]] up to entries_[starts_[c + 1]], ascending.
    std::vector<uint32_t> starts_;
    std::vector<uint32_t> entries_;
    std::vector<uint32_t> meeting_;
};
