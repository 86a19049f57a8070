// The frame paint into shared-memory pixels.
#include "wayland/saver/ShmFramePainter.h"

#include <QPainter>

#include "qtlayer/QtPixels.h"

namespace {

constexpr double kInchesPerMetre = 39.37007874;
constexpr uint32_t kOpaque = 0xFF000000;

}  // namespace

void ShmFramePainter::SetBackColour(int32_t packedColour) {
    back_ = kOpaque | PixelOfPacked(packedColour);
}

void ShmFramePainter::SetPicture(QImage picture) {
    picture_ = std::move(picture);
    if (!picture_.isNull() && picture_.format() != QImage::Format_RGB32)
        picture_ = picture_.convertToFormat(QImage::Format_RGB32);
}

void ShmFramePainter::SetLabel(const PixelRect& box, const QString& text, const QFont& font,
                               QColor colour, const PixelScale& scale) {
    if (box == labelBox_ && text == labelText_ && font == labelFont_ && colour == labelColour_ &&
        scale == labelScale_)
        return;
    labelBox_ = box;
    labelText_ = text;
    labelFont_ = font;
    labelColour_ = colour;
    labelScale_ = scale;
    label_ = QImage();
    if (box.Empty()) return;
    label_ = QImage(box.width, box.height, QImage::Format_ARGB32_Premultiplied);
    // The name's points are sized at the surface's density, as the glyphs' are.
    label_.setDotsPerMeterX(qRound(scale.dpiX * kInchesPerMetre));
    label_.setDotsPerMeterY(qRound(scale.dpiY * kInchesPerMetre));
    label_.fill(Qt::transparent);
    QPainter p(&label_);
    p.setPen(colour);
    p.setFont(font);
    p.drawText(QRect(0, 0, box.width, box.height), Qt::AlignLeft | Qt::AlignTop, text);
}

void ShmFramePainter::Paint(const Canvas& target, PixelPoint origin,
                            const std::vector<QRect>& rects,
                            const std::vector<GlyphRenderer::Placed>& glyphs) const {
    const ConstCanvas picture = picture_.isNull() ? ConstCanvas() : PixelsOf(picture_);
    // The picture's top-left and the name's, in the target's pixels.
    const PixelPoint pictureAt{-origin.x, -origin.y};
    const PixelRect pictureArea{pictureAt.x, pictureAt.y, picture.width, picture.height};
    const PixelPoint labelAt{labelBox_.left - origin.x, labelBox_.top - origin.y};
    const PixelRect labelArea{labelAt.x, labelAt.y, labelBox_.width, labelBox_.height};
    // The sprites in the target's pixels, once for every rectangle.
    sprites_.clear();
    for (const GlyphRenderer::Placed& glyph : glyphs) {
        sprites_.push_back(Sprite{PixelRect{glyph.rect.x() - origin.x, glyph.rect.y() - origin.y,
                                            glyph.rect.width(), glyph.rect.height()},
                                  PixelsOf(*glyph.image)});
    }
    for (const QRect& r : rects) {
        const PixelRect part =
            PixelRect{r.x(), r.y(), r.width(), r.height()}.Intersected(target.Bounds());
        if (part.Empty()) continue;
        if (part.Intersected(pictureArea) != part) Fill(target, part, back_);
        if (picture.bits != nullptr) Copy(target, part, picture, pictureAt);
        for (const Sprite& sprite : sprites_) {
            if (sprite.place.Intersects(part))
                Blend(target, sprite.pixels, PixelPoint{sprite.place.left, sprite.place.top}, part);
        }
        if (!label_.isNull() && labelArea.Intersects(part))
            Blend(target, PixelsOf(label_), labelAt, part);
    }
}
