// The gradient's shown size and its nearest-neighbour mapping.
#include "settings/GradientView.h"

#include <algorithm>
#include <cstddef>

namespace {

// The twips in one of the image's pixels: its designed size is at 96 DPI.
constexpr double kImagePixelTwips = kTwipsPerInch / kDefaultDpi;

// floor(a / b) for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The image index under the centre of shown index i: floor((i + 1/2) * image / shown).
int ImageIndex(int i, int image, int shown) {
    return static_cast<int>(FloorDiv((2 * int64_t{i} + 1) * image, 2 * int64_t{shown}));
}

}  // namespace

GradientView::GradientView(PixelSize shown)
    : shown_{std::max(shown.width, 1), std::max(shown.height, 1)} {}

GradientView GradientView::At(const PixelScale& scale) {
    return GradientView(
        PixelSize{std::max(kGradientWidth, scale.SizeX(kGradientWidth * kImagePixelTwips)),
                  std::max(kGradientHeight, scale.SizeY(kGradientHeight * kImagePixelTwips))});
}

PixelPoint GradientView::ImagePixel(PixelPoint shown) const {
    return PixelPoint{ImageIndex(shown.x, kGradientWidth, shown_.width),
                      ImageIndex(shown.y, kGradientHeight, shown_.height)};
}

std::vector<int32_t> GradientView::Pixels(const GradientPixels& image) const {
    std::vector<int32_t> shown(static_cast<std::size_t>(shown_.width) *
                               static_cast<std::size_t>(shown_.height));
    std::vector<std::size_t> columns(static_cast<std::size_t>(shown_.width));
    for (int x = 0; x < shown_.width; ++x)
        columns[static_cast<std::size_t>(x)] =
            static_cast<std::size_t>(ImageIndex(x, kGradientWidth, shown_.width));
    std::size_t at = 0;
    for (int y = 0; y < shown_.height; ++y) {
        const auto row = static_cast<std::size_t>(ImageIndex(y, kGradientHeight, shown_.height)) *
                         std::size_t{kGradientWidth};
        for (const std::size_t column : columns)
            shown[at++] = image[row + column];
    }
    return shown;
}
