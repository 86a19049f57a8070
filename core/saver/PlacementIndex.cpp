// The placements' grid: counted into cells, then listed cell by cell.
#include "saver/PlacementIndex.h"

#include <algorithm>

void PlacementIndex::Build(const std::vector<PixelRect>& rects) {
    rects_ = rects;
    bounds_ = PixelRect{};
    long long extent = 0;
    int shown = 0;
    for (const PixelRect& r : rects_) {
        if (r.Empty()) continue;
        bounds_ = bounds_.United(r);
        extent += std::max(r.width, r.height);
        ++shown;
    }
    // Cells twice the rects' mean side: a part about a rect's size then spans a few cells
    // holding about one rect each.
    shift_ = kMinCellShift;
    if (shown > 0) {
        while (shift_ < kMaxCellShift && (1LL << shift_) * shown < 2 * extent)
            ++shift_;
    }
    const auto span = [this](int pixels) { return ((pixels - 1) >> shift_) + 1; };
    while (
        shift_<kMaxCellShift&& static_cast<long long>(span(bounds_.width)) * span(bounds_.height)>
            kMaxCells)
        ++shift_;
    columns_ = bounds_.Empty() ? 0 : span(bounds_.width);
    rows_ = bounds_.Empty() ? 0 : span(bounds_.height);

    const auto cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    const auto each = [&](const PixelRect& r, auto&& visit) {
        const int c0 = Column(r.left), c1 = Column(r.Right());
        const int r0 = Row(r.top), r1 = Row(r.Bottom());
        for (int row = r0; row <= r1; ++row) {
            const size_t base = static_cast<size_t>(row) * static_cast<size_t>(columns_);
            for (int column = c0; column <= c1; ++column)
                visit(base + static_cast<size_t>(column));
        }
    };
    // Counted, summed to where each cell ends, then filled from the last rect back, which
    // leaves every cell listing its rects ascending and starts_[c] where cell c starts.
    starts_.assign(cells + 1, 0);
    for (const PixelRect& r : rects_) {
        if (!r.Empty()) each(r, [&](size_t cell) { ++starts_[cell]; });
    }
    for (size_t cell = 1; cell < cells; ++cell)
        starts_[cell] += starts_[cell - 1];
    const uint32_t total = cells > 0 ? starts_[cells - 1] : 0;
    starts_[cells] = total;
    entries_.resize(total);
    for (size_t i = rects_.size(); i-- > 0;) {
        if (!rects_[i].Empty()) {
            each(rects_[i],
                 [&](size_t cell) { entries_[--starts_[cell]] = static_cast<uint32_t>(i); });
        }
    }
}

const std::vector<uint32_t>& PlacementIndex::Meeting(const PixelRect& part) {
    meeting_.clear();
    const PixelRect inside = part.Intersected(bounds_);
    if (inside.Empty()) return meeting_;
    const int c0 = Column(inside.left), c1 = Column(inside.Right());
    const int r0 = Row(inside.top), r1 = Row(inside.Bottom());
    for (int row = r0; row <= r1; ++row) {
        const size_t base = static_cast<size_t>(row) * static_cast<size_t>(columns_);
        for (int column = c0; column <= c1; ++column) {
            const size_t cell = base + static_cast<size_t>(column);
            for (uint32_t e = starts_[cell]; e < starts_[cell + 1]; ++e) {
                const uint32_t i = entries_[e];
                const PixelRect& r = rects_[i];
                if (r.left > inside.Right() || r.Right() < inside.left || r.top > inside.Bottom() ||
                    r.Bottom() < inside.top) {
                    continue;
                }
                // A rect reaches into every cell of the meeting it spans: it is counted only in
                // the cell holding the meeting's top-left pixel.
                if (Column(std::max(r.left, inside.left)) != column ||
                    Row(std::max(r.top, inside.top)) != row) {
                    continue;
                }
                // In order as found: a part meets only a few.
                auto at = meeting_.end();
                while (at != meeting_.begin() && *(at - 1) > i)
                    --at;
                meeting_.insert(at, i);
            }
        }
    }
    return meeting_;
}
