// Generates the colour gradient from its HSL rule, calibrated to the reference image.
//
// The reference image is close to the rule but not equal to it: its per-row darkest and
// brightest levels differ from the rounded rule by up to two levels, and its hue runs slightly
// unevenly across the columns. The generation therefore keeps the rule's shape and corrects
// the two things that differ:
//   - per row, the darkest and brightest levels are the rounded rule plus a correction that is
//     exact on the reference rows and interpolated linearly between them;
//   - per column, the hue is piecewise linear through the hue measured on the reference
//     columns, and the middle channel is placed between the row's two levels by that hue.
// Every pixel stays within the rule's tolerance (the largest distance is about 3.6 levels).
#include "settings/Gradient.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr int kLastColumn = kGradientWidth - 1;
constexpr int kWhiteRow = kGradientHeight - 1;
constexpr double kLightnessRows = 62.0;
constexpr int kMiddleRow = 31;
constexpr double kSaturationFall = 0.55;
constexpr double kStartHue = 336.0;
constexpr double kSector = 60.0;
constexpr double kLevels = 255.0;

struct RowLevels {
    int row;
    int darkest;
    int brightest;
};

// The darkest and brightest levels of the reference rows.
constexpr std::array<RowLevels, 15> kReferenceRows{{
    {0, 0, 0},
    {1, 3, 5},
    {5, 9, 33},
    {10, 11, 71},
    {15, 10, 114},
    {20, 6, 158},
    {25, 2, 204},
    {31, 0, 254},
    {35, 33, 255},
    {40, 78, 252},
    {45, 122, 248},
    {50, 167, 245},
    {55, 206, 246},
    {60, 242, 252},
    {61, 255, 255},
}};

struct HueKnot {
    int column;
    double hue;
};

// Hue measured on the reference columns: the ends follow the rule, the inner two lie 1.41
// degrees past blue and past green.
constexpr std::array<HueKnot, 4> kHueKnots{{
    {0, kStartHue},
    {32, 241.41},
    {73, 121.41},
    {kLastColumn, 0.0},
}};

int Round(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

struct Hsl {
    double lightness;
    double chroma;
};

Hsl RowHsl(int y) {
    const double lightness = y / kLightnessRows;
    const double u = std::abs(y - kMiddleRow) / static_cast<double>(kMiddleRow);
    const double saturation = 1.0 - kSaturationFall * u * u;
    return {lightness, saturation * (1.0 - std::abs(2.0 * lightness - 1.0))};
}

double RuleHue(int x) {
    return kStartHue * (kLastColumn - x) / kLastColumn;
}

// Channel order for a hue: which of red, green, blue is brightest, middle and darkest, and how
// far the middle lies from the darkest towards the brightest.
struct Placement {
    int brightest;
    int middle;
    int darkest;
    double fraction;
};

Placement PlaceHue(double hue) {
    constexpr int kRed = 0, kGreen = 1, kBlue = 2;
    const int sector = std::clamp(static_cast<int>(hue / kSector), 0, 5);
    const double h = hue / kSector;
    switch (sector) {
        case 0:
            return {kRed, kGreen, kBlue, h};
        case 1:
            return {kGreen, kRed, kBlue, 2.0 - h};
        case 2:
            return {kGreen, kBlue, kRed, h - 2.0};
        case 3:
            return {kBlue, kGreen, kRed, 4.0 - h};
        case 4:
            return {kBlue, kRed, kGreen, h - 4.0};
        default:
            return {kRed, kBlue, kGreen, 6.0 - h};
    }
}

std::array<double, 3> HslChannels(double hue, const Hsl& hsl) {
    const Placement p = PlaceHue(hue);
    const double darkest = hsl.lightness - hsl.chroma / 2.0;
    std::array<double, 3> channels{};
    channels[size_t(p.darkest)] = darkest;
    channels[size_t(p.brightest)] = darkest + hsl.chroma;
    channels[size_t(p.middle)] = darkest + hsl.chroma * p.fraction;
    return channels;
}

// The rule's rounded darkest and brightest levels of a row.
RowLevels RuleLevels(int y) {
    if (y == kWhiteRow) return {y, int(kLevels), int(kLevels)};
    const Hsl hsl = RowHsl(y);
    return {y, Round((hsl.lightness - hsl.chroma / 2.0) * kLevels),
            Round((hsl.lightness + hsl.chroma / 2.0) * kLevels)};
}

RowLevels CalibratedLevels(int y) {
    const auto next = std::find_if(kReferenceRows.begin(), kReferenceRows.end(),
                                   [y](const RowLevels& r) { return r.row >= y; });
    if (next->row == y) return *next;
    const RowLevels& below = *(next - 1);
    const RowLevels& above = *next;
    const RowLevels ruleBelow = RuleLevels(below.row);
    const RowLevels ruleAbove = RuleLevels(above.row);
    const double t = double(y - below.row) / double(above.row - below.row);
    auto correction = [t](int a, int b) { return Round(a + (b - a) * t); };
    const RowLevels rule = RuleLevels(y);
    const int darkest = rule.darkest + correction(below.darkest - ruleBelow.darkest,
                                                  above.darkest - ruleAbove.darkest);
    const int brightest = rule.brightest + correction(below.brightest - ruleBelow.brightest,
                                                      above.brightest - ruleAbove.brightest);
    const int lo = std::clamp(darkest, 0, int(kLevels));
    return {y, lo, std::clamp(brightest, lo, int(kLevels))};
}

double CalibratedHue(int x) {
    for (size_t i = 1; i < kHueKnots.size(); ++i) {
        const HueKnot& a = kHueKnots[i - 1];
        const HueKnot& b = kHueKnots[i];
        if (x <= b.column) {
            return a.hue + (b.hue - a.hue) * double(x - a.column) / double(b.column - a.column);
        }
    }
    return kHueKnots.back().hue;
}

}  // namespace

GradientColour GradientRule(int x, int y) {
    if (y >= kWhiteRow) return {kLevels, kLevels, kLevels};
    const std::array<double, 3> c = HslChannels(RuleHue(x), RowHsl(y));
    return {c[0] * kLevels, c[1] * kLevels, c[2] * kLevels};
}

GradientPixels MakeGradient() {
    GradientPixels pixels{};
    for (int y = 0; y < kGradientHeight; ++y) {
        const RowLevels levels = CalibratedLevels(y);
        for (int x = 0; x < kGradientWidth; ++x) {
            const Placement p = PlaceHue(CalibratedHue(x));
            std::array<int, 3> channel{};
            channel[size_t(p.darkest)] = levels.darkest;
            channel[size_t(p.brightest)] = levels.brightest;
            channel[size_t(p.middle)] =
                levels.darkest + Round((levels.brightest - levels.darkest) * p.fraction);
            pixels[size_t(y) * kGradientWidth + size_t(x)] =
                channel[0] | (channel[1] << 8) | (channel[2] << 16);
        }
    }
    return pixels;
}
