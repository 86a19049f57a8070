// The seventeen tint rules.
#include "saver/Tints.h"

#include <cmath>

#include "app/PackedColour.h"

namespace {

constexpr float kFullRange = 256.0f;
constexpr float kHalfRange = 130.0f;
constexpr float kLightBase = 126.0f;

// Single bits, so a table entry can combine channels with | and DrawTint can test each with &.
enum Channels : unsigned { kRed = 1, kGreen = 2, kBlue = 4 };

// Channels that carry the one drawn value, for modes 3..9 and again for 10..16.
constexpr unsigned kSingleDrawChannels[] = {
    kBlue, kGreen, kGreen | kBlue, kRed, kRed | kBlue, kRed | kGreen, kRed | kGreen | kBlue,
};
constexpr int16_t kFirstDarkSingle = 3;
constexpr int16_t kFirstLightSingle = 10;
constexpr int kSingleModes = 7;

int Component(float r, float scale, float base) {
    return RoundHalfEven(r * scale + base);
}

}  // namespace

int RoundHalfEven(float value) {
    // nearbyint follows the default rounding mode, which is to nearest, ties to even.
    return static_cast<int>(std::nearbyint(value));
}

std::optional<int32_t> DrawTint(int16_t tint, RandomSource& random) {
    // Returning before the first Rnd call leaves the random sequence where it was.
    if (tint < kFirstTint || tint > kLastTint) return std::nullopt;
    if (tint <= 2) {
        const float scale = tint == 0 ? kFullRange : kHalfRange;
        const float base = tint == 2 ? kLightBase : 0.0f;
        // Three separate statements fix the draw order as red, green, blue; as arguments of one
        // call, their order would be unspecified.
        const int red = Component(random.Rnd(), scale, base);
        const int green = Component(random.Rnd(), scale, base);
        const int blue = Component(random.Rnd(), scale, base);
        return PackColour(red, green, blue);
    }
    const bool light = tint >= kFirstLightSingle;
    // Both groups share the table: tint 5 and tint 12 each give index 2, green and blue.
    const unsigned channels =
        kSingleDrawChannels[(tint - (light ? kFirstLightSingle : kFirstDarkSingle)) % kSingleModes];
    // One draw serves every chosen channel, and the others stay 0 even in light modes: tint 12
    // with a draw of 0.5 gives 191 in green and blue.
    const int s = Component(random.Rnd(), kHalfRange, light ? kLightBase : 0.0f);
    return PackColour(channels & kRed ? s : 0, channels & kGreen ? s : 0, channels & kBlue ? s : 0);
}
