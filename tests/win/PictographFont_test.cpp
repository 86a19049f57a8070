// The embedded DejaVu Sans Bold, loaded privately, and label sizes measured with it.
#include "win32/saver/PictographFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "saver/LabelGeometry.h"

namespace {

// Loads the embedded font through PictographFont, then checks which face GDI really selects and
// what size LabelSizes gives a character. The first test reads the warnings that kRecord gathers.
// The second takes one LabelSizes through several densities by reassigning the PixelScale it was
// built with, and compares the results with sizes worked out from the font's own units.
std::vector<std::string> warnings;
const WarningSink kRecord = [](const std::string& line) { warnings.push_back(line); };

TEST(PictographFont, EmbeddedFaceLoadsAndIsTheOneSelected) {
    // The list outlives each test, so old lines must go before the constructor below can add its
    // own.
    warnings.clear();
    PictographFont font(GetModuleHandleW(nullptr), kRecord);
    EXPECT_GE(font.LoadedFaces(), 1u);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    MemoryDc dc;
    const UniqueFont made = PictographFont::FontForPixels(40);  // 30 points at 96 DPI
    wchar_t face[LF_FACESIZE] = {};
    TEXTMETRICW metrics{};
    {
        const Selection selected(dc.Get(), made.get());
        // GDI quietly substitutes another font when a face is missing, so ask what was really
        // selected.
        GetTextFaceW(dc.Get(), LF_FACESIZE, face);
        GetTextMetricsW(dc.Get(), &metrics);
    }
    EXPECT_STREQ(face, kPictographFace);
    EXPECT_GE(metrics.tmWeight, FW_BOLD);
}

// DejaVu Sans: ascent 1901 and descent 483 units of 2048 to the em.
TEST(PictographFont, LabelIsTheLineHeightAndTheCharactersAdvanceInTwips) {
    PixelScale scale;
    PictographFont font(GetModuleHandleW(nullptr), kRecord);
    LabelSizes sizes(font, scale);
    const auto at = [](double twipsPerPixel) {
        // An inch is 1440 twips: 15 twips per pixel is 96 DPI, 7.5 is 192.
        return PixelScale::FromDpi(1440.0 / twipsPerPixel, 1440.0 / twipsPerPixel);
    };
    struct Case {
        double twipsPerPixel;
        int16_t points;
    };
    for (const Case c : {Case{15.0, 30}, Case{15.0, 12}, Case{7.5, 30}}) {
        scale = at(c.twipsPerPixel);
        // 30 points at 96 DPI give an em of 40 pixels and a line height of 40 * 2384 / 2048 =
        // 46.6, hence the tolerance of one pixel below.
        const double em = std::round(c.points * (1440.0 / c.twipsPerPixel) / 72.0);
        const double lineHeight = em * (1901.0 + 483.0) / 2048.0;
        for (uint8_t code : {uint8_t{33}, uint8_t{72}, uint8_t{254}}) {
            const TwipsSize size = sizes.Measure(code, c.points);
            const double heightPixels = size.height / c.twipsPerPixel;
            EXPECT_NEAR(heightPixels, lineHeight, 1.0) << int(code) << " at " << c.points;
            EXPECT_EQ(heightPixels, std::round(heightPixels));  // whole pixels
            const double widthPixels = size.width / c.twipsPerPixel;
            EXPECT_GT(widthPixels, em * 0.3) << int(code);
            EXPECT_LT(widthPixels, em * 1.6) << int(code);
        }
    }
    // Twice the pixels per inch: the same label at twice the pixels, the same twips.
    scale = at(15.0);
    const TwipsSize normal = sizes.Measure(72, 30);
    scale = at(7.5);
    const TwipsSize doubled = sizes.Measure(72, 30);
    // 15 twips are one pixel at the coarser scale, the most that rounding to whole pixels should
    // shift.
    EXPECT_NEAR(doubled.width, normal.width, 15.0);
    EXPECT_NEAR(doubled.height, normal.height, 15.0);
}

}  // namespace
