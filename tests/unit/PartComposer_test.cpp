// A part composed on a small canvas: the back colour where the picture does not reach, the
// picture, the sprites in object order, the name over them, all within the part and the canvas.
#include "paint/PartComposer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 6;
constexpr uint32_t kUntouched = 0x11111111;
constexpr uint32_t kBack = 0x000000B0;
constexpr uint32_t kPicture = 0xFF00C000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kHalfBlue = 0x80000080;  // premultiplied: blue 255 at half alpha
constexpr uint32_t kName = 0xFF123456;
// The picture, 3 x 3, at the top of the canvas's right half.
constexpr PixelRect kPictureArea{4, 0, 3, 3};

// Pixels of one value over a rectangle, placed where the rectangle lies.
struct Layer {
    uint32_t value;
    PixelRect area;
};

struct Probe {
    int x, y;
    uint32_t want;
};

struct Case {
    std::string what;
    PixelRect part;
    bool picture;
    std::vector<Layer> sprites;  // in object order
    std::optional<Layer> name;
    std::vector<Probe> probes;
};

class Solid {
public:
    explicit Solid(const Layer& layer)
        : area_(layer.area),
          bits_(static_cast<std::size_t>(layer.area.width * layer.area.height), layer.value) {}
    PlacedPixels Placed() const {
        return PlacedPixels{ConstCanvas(bits_.data(), area_.width, area_.height, area_.width),
                            PixelPoint{area_.left, area_.top}};
    }

private:
    PixelRect area_;
    std::vector<uint32_t> bits_;
};

TEST(PartComposer, ComposesTheBackdropTheSpritesInObjectOrderAndTheNameWithinThePart) {
    const std::vector<Case> cases = {
        {"the back colour alone fills the part and nothing else",
         {1, 1, 3, 2},
         false,
         {},
         {},
         {{1, 1, kBack},
          {3, 2, kBack},
          {0, 0, kUntouched},
          {4, 1, kUntouched},
          {1, 3, kUntouched}}},
        {"the picture where it reaches, the back colour beside it",
         {2, 0, 4, 4},
         true,
         {},
         {},
         {{2, 0, kBack},
          {3, 2, kBack},
          {4, 0, kPicture},
          {5, 2, kPicture},
          {4, 3, kBack},
          {6, 0, kUntouched}}},
        {"a later sprite covers an earlier one where they overlap",
         {0, 0, kWidth, kHeight},
         false,
         {{kRed, {0, 0, 3, 3}}, {kGreen, {1, 1, 3, 3}}},
         {},
         {{0, 0, kRed}, {2, 0, kRed}, {1, 1, kGreen}, {3, 3, kGreen}, {4, 0, kBack}}},
        {"a translucent sprite blends over the ones before it, not under",
         {0, 0, kWidth, kHeight},
         false,
         {{kRed, {0, 0, 2, 2}}, {kHalfBlue, {1, 0, 2, 2}}},
         {},
         {{0, 0, kRed}, {1, 0, 0xFF7F0080}, {2, 1, 0x800000D8}}},
        {"the same sprites the other way round",
         {0, 0, kWidth, kHeight},
         false,
         {{kHalfBlue, {1, 0, 2, 2}}, {kRed, {0, 0, 2, 2}}},
         {},
         {{0, 0, kRed}, {1, 0, kRed}, {2, 1, 0x800000D8}}},
        {"sprites over the picture",
         {0, 0, kWidth, kHeight},
         true,
         {{kRed, {5, 1, 3, 3}}},
         {},
         {{4, 1, kPicture}, {5, 1, kRed}, {7, 3, kRed}, {7, 0, kBack}}},
        {"the name over every sprite",
         {0, 0, kWidth, kHeight},
         false,
         {{kRed, {0, 0, 3, 3}}, {kGreen, {2, 0, 3, 3}}},
         Layer{kName, {1, 1, 3, 1}},
         {{0, 1, kRed}, {1, 1, kName}, {3, 1, kName}, {4, 1, kGreen}, {1, 2, kRed}}},
        {"a part over the canvas's edge is composed inside it only",
         {-2, 4, 5, 5},
         true,
         {{kRed, {1, 3, 4, 4}}},
         Layer{kName, {-3, 5, 4, 1}},
         {{0, 4, kBack},
          {1, 4, kRed},
          {2, 4, kRed},
          {0, 5, kName},
          {1, 5, kRed},
          {3, 4, kUntouched},
          {1, 3, kUntouched},
          {0, 3, kUntouched}}},
        {"a sprite over the canvas's edge is cut at it",
         {0, 0, kWidth, kHeight},
         false,
         {{kRed, {-1, -1, 3, 3}}, {kGreen, {6, 4, 3, 3}}},
         {},
         {{0, 0, kRed}, {1, 1, kRed}, {2, 2, kBack}, {7, 5, kGreen}, {6, 3, kBack}}},
    };
    const Solid picture(Layer{kPicture, kPictureArea});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> bits(static_cast<std::size_t>(kWidth * kHeight), kUntouched);
        const Canvas canvas{bits.data(), kWidth, kHeight, kWidth};
        std::vector<Solid> solids;
        for (const Layer& sprite : c.sprites)
            solids.emplace_back(sprite);
        std::vector<PlacedPixels> sprites;
        for (const Solid& solid : solids)
            sprites.push_back(solid.Placed());
        const std::optional<Solid> name = c.name ? std::optional<Solid>(*c.name) : std::nullopt;
        const BackdropPixels backdrop{kBack, c.picture ? picture.Placed() : PlacedPixels{}};

        ComposePart(canvas, c.part, backdrop, sprites, name ? name->Placed() : PlacedPixels{});

        for (const Probe& p : c.probes) {
            EXPECT_EQ(canvas.Row(p.y)[p.x], p.want)
                << "at (" << p.x << ", " << p.y << ")" << std::hex << " got 0x"
                << canvas.Row(p.y)[p.x] << ", want 0x" << p.want;
        }
    }
}

}  // namespace
