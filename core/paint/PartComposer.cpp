// A part composed from the backdrop up.
#include "paint/PartComposer.h"

namespace {

void BlendWithin(const Canvas& canvas, const PlacedPixels& sprite, const PixelRect& part) {
    if (sprite.pixels.bits != nullptr && sprite.Area().Intersects(part))
        Blend(canvas, sprite.pixels, sprite.at, part);
}

}  // namespace

void ComposePart(const Canvas& canvas, const PixelRect& part, const BackdropPixels& backdrop,
                 std::span<const PlacedPixels> sprites, const PlacedPixels& name) {
    const PixelRect inside = part.Intersected(canvas.Bounds());
    if (inside.Empty() || canvas.bits == nullptr) return;
    const PlacedPixels& picture = backdrop.picture;
    const PixelRect pictureArea = picture.pixels.bits != nullptr ? picture.Area() : PixelRect{};
    if (inside.Intersected(pictureArea) != inside) Fill(canvas, inside, backdrop.colour);
    Copy(canvas, inside, picture.pixels, picture.at);
    for (const PlacedPixels& sprite : sprites)
        BlendWithin(canvas, sprite, inside);
    BlendWithin(canvas, name, inside);
}
