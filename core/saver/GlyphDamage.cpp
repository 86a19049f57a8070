// Damage spans in fixed rows, merged across small gaps, equal rows joined.
#include "saver/GlyphDamage.h"

#include <algorithm>

// Turns the difference between each glyph's last painted ink and its new ink into rectangles to
// repaint. Take cuts both to the surface, has MarkRows enter them in the rows they touch, then
// merges each row's spans and stacks equal rows; TakeInk skips the rows and works glyph by glyph.
// Both compare with and update the same painted_, so a change one has returned is not returned
// again by the other, and both return rects_, which the next call overwrites.
void GlyphDamage::MarkRows(const PixelRect& rect) {
    if (rect.Empty()) return;
    const int last = std::min(rect.Bottom() / kRowPixels, static_cast<int>(rows_.size()) - 1);
    for (int row = std::max(rect.top / kRowPixels, 0); row <= last; ++row)
        rows_[static_cast<size_t>(row)].push_back(Span{rect.left, rect.Right()});
}

const std::vector<PixelRect>& GlyphDamage::Take(const std::vector<PixelRect>& inkNow, int width,
                                                int height) {
    const PixelRect surface{0, 0, width, height};
    rects_.clear();
    // Rounded up, so a height of 100 gives 4 rows, the last 4 pixels tall; sized before any
    // marking, as MarkRows clamps to the row count.
    rows_.resize(static_cast<size_t>(std::max(height + kRowPixels - 1, 0) / kRowPixels));
    for (auto& spans : rows_)
        spans.clear();
    painted_.resize(inkNow.size());

    bool any = false;
    for (size_t i = 0; i < inkNow.size(); ++i) {
        if (inkNow[i] == painted_[i]) continue;
        MarkRows(painted_[i].Intersected(surface));
        MarkRows(inkNow[i].Intersected(surface));
        painted_[i] = inkNow[i];
        any = true;
    }
    if (!any) return rects_;

    // Per row, the spans merged and sorted: already the banded form a region keeps. A row that
    // repeats the one above only makes that one taller.
    size_t bandStart = 0;
    const std::vector<Span>* above = nullptr;
    for (size_t row = 0; row < rows_.size(); ++row) {
        std::vector<Span>& spans = rows_[row];
        if (spans.empty()) {
            above = nullptr;
            continue;
        }
        std::sort(spans.begin(), spans.end(),
                  [](const Span& a, const Span& b) { return a.left < b.left; });
        size_t kept = 0;
        for (size_t j = 1; j < spans.size(); ++j) {
            // Right ends are inclusive: after a span ending at 10, one starting at 26 joins it and
            // one at 27 stays apart.
            if (spans[j].left <= spans[kept].right + kMergeGapPixels) {
                spans[kept].right = std::max(spans[kept].right, spans[j].right);
            } else {
                spans[++kept] = spans[j];
            }
        }
        spans.resize(kept + 1);
        const int top = static_cast<int>(row) * kRowPixels;
        const int rowHeight = std::min(kRowPixels, height - top);
        if (above != nullptr && *above == spans) {
            // Only the current band grows: one with top 32 reaching the row at 64 becomes 64 + 32
            // - 32 = 64 tall.
            for (size_t j = bandStart; j < rects_.size(); ++j)
                rects_[j].height = top + rowHeight - rects_[j].top;
        } else {
            bandStart = rects_.size();
            for (const Span& span : spans)
                rects_.push_back(PixelRect{span.left, top, span.right - span.left + 1, rowHeight});
        }
        above = &spans;
    }
    return rects_;
}

const std::vector<PixelRect>& GlyphDamage::TakeInk(const std::vector<PixelRect>& inkNow, int width,
                                                   int height) {
    const PixelRect surface{0, 0, width, height};
    const auto area = [](const PixelRect& r) { return r.Empty() ? 0L : long(r.width) * r.height; };
    rects_.clear();
    painted_.resize(inkNow.size());
    for (size_t i = 0; i < inkNow.size(); ++i) {
        if (inkNow[i] == painted_[i]) continue;
        const PixelRect before = painted_[i].Intersected(surface);
        const PixelRect now = inkNow[i].Intersected(surface);
        painted_[i] = inkNow[i];
        if (!before.Empty() && !now.Empty()) {
            const int l = std::min(before.left, now.left);
            const int t = std::min(before.top, now.top);
            const PixelRect box{l, t, std::max(before.Right(), now.Right()) - l + 1,
                                std::max(before.Bottom(), now.Bottom()) - t + 1};
            // Overlap counts twice in the sum, so short moves favour the box: a 10 x 10 glyph
            // moved 2 pixels sideways gives 120 against 200, one box; moved 15, 250 against 200,
            // two rectangles.
            if (area(box) <= area(before) + area(now)) {
                rects_.push_back(box);
                continue;
            }
        }
        if (!before.Empty()) rects_.push_back(before);
        if (!now.Empty()) rects_.push_back(now);
    }
    return rects_;
}
