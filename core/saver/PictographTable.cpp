// The pictograph table: the Dingbats that DejaVu Sans covers, less the bars, quotation marks
// and brackets, then the start of Miscellaneous Symbols, in block order.
#include "saver/PictographTable.h"

#include <array>

namespace {

// Maps character codes to pictographs by position: the lookup subtracts the first code and indexes
// this table, and a second function puts a square in place of a code that has no entry. Order is
// therefore part of the mapping, and inserting or removing an entry shifts the character of every
// later code. Code 33 reads index 0, U+2701; code 65 reads index 32, U+2724; code 254 reads index
// 221, U+2644. An entry too many fails to compile, but one too few leaves a zero at the end, which
// reads as a code without a pictograph.
constexpr std::array<char32_t, kPictographCount> kTable{{
    U'\u2701', U'\u2702', U'\u2703', U'\u2704', U'\u2706', U'\u2707', U'\u2708', U'\u2709',
    U'\u270C', U'\u270D', U'\u270E', U'\u270F', U'\u2710', U'\u2711', U'\u2712', U'\u2713',
    U'\u2714', U'\u2715', U'\u2716', U'\u2717', U'\u2718', U'\u2719', U'\u271A', U'\u271B',
    U'\u271C', U'\u271D', U'\u271E', U'\u271F', U'\u2720', U'\u2721', U'\u2722', U'\u2723',
    U'\u2724', U'\u2725', U'\u2726', U'\u2727', U'\u2729', U'\u272A', U'\u272B', U'\u272C',
    U'\u272D', U'\u272E', U'\u272F', U'\u2730', U'\u2731', U'\u2732', U'\u2733', U'\u2734',
    U'\u2735', U'\u2736', U'\u2737', U'\u2738', U'\u2739', U'\u273A', U'\u273B', U'\u273C',
    U'\u273D', U'\u273E', U'\u273F', U'\u2740', U'\u2741', U'\u2742', U'\u2743', U'\u2744',
    U'\u2745', U'\u2746', U'\u2747', U'\u2748', U'\u2749', U'\u274A', U'\u274B', U'\u274D',
    U'\u274F', U'\u2750', U'\u2751', U'\u2752', U'\u2756', U'\u2761', U'\u2762', U'\u2763',
    U'\u2764', U'\u2765', U'\u2766', U'\u2767', U'\u2776', U'\u2777', U'\u2778', U'\u2779',
    U'\u277A', U'\u277B', U'\u277C', U'\u277D', U'\u277E', U'\u277F', U'\u2780', U'\u2781',
    U'\u2782', U'\u2783', U'\u2784', U'\u2785', U'\u2786', U'\u2787', U'\u2788', U'\u2789',
    U'\u278A', U'\u278B', U'\u278C', U'\u278D', U'\u278E', U'\u278F', U'\u2790', U'\u2791',
    U'\u2792', U'\u2793', U'\u2794', U'\u2798', U'\u2799', U'\u279A', U'\u279B', U'\u279C',
    U'\u279D', U'\u279E', U'\u279F', U'\u27A0', U'\u27A1', U'\u27A2', U'\u27A3', U'\u27A4',
    U'\u27A5', U'\u27A6', U'\u27A7', U'\u27A8', U'\u27A9', U'\u27AA', U'\u27AB', U'\u27AC',
    U'\u27AD', U'\u27AE', U'\u27AF', U'\u27B1', U'\u27B2', U'\u27B3', U'\u27B4', U'\u27B5',
    U'\u27B6', U'\u27B7', U'\u27B8', U'\u27B9', U'\u27BA', U'\u27BB', U'\u27BC', U'\u27BD',
    U'\u27BE', U'\u2600', U'\u2601', U'\u2602', U'\u2603', U'\u2604', U'\u2605', U'\u2606',
    U'\u2607', U'\u2608', U'\u2609', U'\u260A', U'\u260B', U'\u260C', U'\u260D', U'\u260E',
    U'\u260F', U'\u2610', U'\u2611', U'\u2612', U'\u2613', U'\u2614', U'\u2615', U'\u2616',
    U'\u2617', U'\u2618', U'\u2619', U'\u261A', U'\u261B', U'\u261C', U'\u261D', U'\u261E',
    U'\u261F', U'\u2620', U'\u2621', U'\u2622', U'\u2623', U'\u2624', U'\u2625', U'\u2626',
    U'\u2627', U'\u2628', U'\u2629', U'\u262A', U'\u262B', U'\u262C', U'\u262D', U'\u262E',
    U'\u262F', U'\u2630', U'\u2631', U'\u2632', U'\u2633', U'\u2634', U'\u2635', U'\u2636',
    U'\u2637', U'\u2638', U'\u2639', U'\u263A', U'\u263B', U'\u263C', U'\u263D', U'\u263E',
    U'\u263F', U'\u2640', U'\u2641', U'\u2642', U'\u2643', U'\u2644',
}};

}  // namespace

char32_t Pictograph(int code) {
    // The range is tested before the subtraction because the array's subscript is unchecked: code
    // 32 would give index -1 and code 255 index 222, one past the end. Zero can mean "none" since
    // no table entry is zero.
    if (code < kFirstPictographCode || code > kLastPictographCode) return 0;
    return kTable[code - kFirstPictographCode];
}

char32_t ShownCharacter(int code) {
    constexpr char32_t kMissingGlyph = U'\u25A1';  // white square
    const char32_t cp = Pictograph(code);
    // Label measurement asks for its character here, so codes such as 0, 32 and 255 are measured
    // as the square.
    return cp != 0 ? cp : kMissingGlyph;
}
