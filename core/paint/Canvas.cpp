// Fills, copies and blends over 32-bit pixels in memory.
#include "paint/Canvas.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint32_t kOpaque = 255;
constexpr int kCacheLine = 64;
constexpr int kRowsAhead = 8;

// Premultiplied source over destination, each channel rounded as AlphaBlend rounds it.
uint32_t BlendOver(uint32_t destination, uint32_t source, uint32_t alpha) {
    const uint32_t keep = kOpaque - alpha;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t d = (destination >> shift) & 0xFF;
        const uint32_t s = (source >> shift) & 0xFF;
        result |= (s + (d * keep + 127) / kOpaque) << shift;
    }
    return result;
}

// A row's cache lines asked for ahead of use: rows lie a whole surface line apart and are
// mostly out of the cache by the next frame, so the misses overlap instead of queueing.
void Prefetch(const uint32_t* row, int count) {
#if defined(__SSE2__)
    const char* start = reinterpret_cast<const char*>(row);
    const char* end = start + static_cast<std::ptrdiff_t>(count) * 4;
    for (const char* line = start; line < end; line += kCacheLine)
        _mm_prefetch(line, _MM_HINT_T0);
    _mm_prefetch(end - 1, _MM_HINT_T0);
#else
    (void)row;
    (void)count;
#endif
}

}  // namespace

uint32_t PixelOfPacked(int32_t packed) {
    const auto p = static_cast<uint32_t>(packed);
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

void Fill(const Canvas& canvas, const PixelRect& rect, uint32_t pixel) {
    const PixelRect inside = rect.Intersected(canvas.Bounds());
    if (inside.Empty() || canvas.bits == nullptr) return;
    const int bottom = inside.top + inside.height;
    for (int y = inside.top; y < std::min(inside.top + kRowsAhead, bottom); ++y)
        Prefetch(canvas.Row(y) + inside.left, inside.width);
#if defined(__SSE2__)
    // Four pixels a store whatever the optimisation level: at -O2 the compiler leaves a fill of
    // unknown length a word at a time.
    const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
#endif
    for (int y = inside.top; y < bottom; ++y) {
        if (y + kRowsAhead < bottom)
            Prefetch(canvas.Row(y + kRowsAhead) + inside.left, inside.width);
        uint32_t* row = canvas.Row(y) + inside.left;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= inside.width; x += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), four);
#endif
        for (; x < inside.width; ++x)
            row[x] = pixel;
    }
}

void Copy(const Canvas& canvas, const PixelRect& rect, const ConstCanvas& source,
          PixelPoint origin) {
    if (canvas.bits == nullptr || source.bits == nullptr) return;
    const PixelRect reach{origin.x, origin.y, source.width, source.height};
    const PixelRect inside = rect.Intersected(canvas.Bounds()).Intersected(reach);
    for (int y = inside.top; y < inside.top + inside.height; ++y) {
        const uint32_t* from = source.Row(y - origin.y) + (inside.left - origin.x);
        std::copy_n(from, inside.width, canvas.Row(y) + inside.left);
    }
}

void Blend(const Canvas& canvas, const ConstCanvas& sprite, PixelPoint at, const PixelRect& clip) {
    if (canvas.bits == nullptr || sprite.bits == nullptr) return;
    const PixelRect cut =
        PixelRect{at.x, at.y, sprite.width, sprite.height}.Intersected(clip).Intersected(
            canvas.Bounds());
    if (cut.Empty()) return;
    const int width = cut.width;
#if defined(__SSE2__)
    // Four pixels at a time: the same sum, so a frame stays short beside a 1 ms tick.
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(static_cast<short>(kOpaque));
    const __m128i half = _mm_set1_epi16(128);
    const __m128i alphas = _mm_set1_epi32(static_cast<int>(kOpaque << 24));
    // d * (255 - a) / 255 rounded, for two pixels of 16-bit channels.
    const auto scaled = [&](__m128i d, __m128i s) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), half);
        return _mm_add_epi16(s, _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8));
    };
#endif
    // A sprite is read once a frame, long after the last: out of the cache by then, and too
    // short a run for the processor to fetch ahead by itself.
    const int bottom = cut.top + cut.height;
    const auto spriteRow = [&](int y) { return sprite.Row(y - at.y) + (cut.left - at.x); };
    for (int y = cut.top; y < std::min(cut.top + kRowsAhead, bottom); ++y)
        Prefetch(spriteRow(y), width);
    for (int y = cut.top; y < bottom; ++y) {
        if (y + kRowsAhead < bottom) Prefetch(spriteRow(y + kRowsAhead), width);
        const uint32_t* from = spriteRow(y);
        uint32_t* to = canvas.Row(y) + cut.left;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            // Much of a glyph's box is clear, much of its body solid: both need no sum.
            const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(s, zero));
            if (clear == 0xFFFF) continue;
            const int solid = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphas), alphas));
            if (solid == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), s);
                continue;
            }
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
            const __m128i low = scaled(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
            const __m128i high = scaled(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(low, high));
        }
#endif
        for (; x < width; ++x) {
            const uint32_t source = from[x];
            const uint32_t alpha = source >> 24;
            if (alpha != 0) to[x] = BlendOver(to[x], source, alpha);
        }
    }
}

PixelRect InkBounds(const ConstCanvas& image) {
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* row = image.Row(y);
        for (int x = 0; x < image.width; ++x) {
            if ((row[x] >> 24) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return PixelRect{};
    return PixelRect{left, top, right - left + 1, bottom - top + 1};
}
