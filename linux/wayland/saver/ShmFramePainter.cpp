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
                            const std::vector<QRect>& rects, GlyphRenderer& renderer) const {
    // The picture's top-left and the name's lie in the covered area: moved into the target's
    // pixels, and the sprites with them.
    BackdropPixels backdrop{back_, {}};
    if (!picture_.isNull())
        backdrop.picture = PlacedPixels{PixelsOf(picture_), {-origin.x, -origin.y}};
    PlacedPixels label;
    if (!label_.isNull())
        label =
            PlacedPixels{PixelsOf(label_), {labelBox_.left - origin.x, labelBox_.top - origin.y}};
    const std::vector<GlyphRenderer::Painting>& painted = renderer.Painted();
    for (const QRect& r : rects) {
        const PixelRect part{r.x(), r.y(), r.width(), r.height()};
        sprites_.clear();
        for (const uint32_t i : renderer.Meeting(
                 PixelRect{part.left + origin.x, part.top + origin.y, part.width, part.height})) {
            const QImage& image = painted[i].image->image;
            if (image.isNull()) continue;
            sprites_.push_back(
                PlacedPixels{PixelsOf(image),
                             {painted[i].rect.left - origin.x, painted[i].rect.top - origin.y}});
        }
        ComposePart(target, part, backdrop, sprites_, label);
    }
}
