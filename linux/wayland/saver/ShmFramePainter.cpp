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
    // The picture's top-left and the name's lie in the covered area: moved into the target's
    // pixels, and the sprites with them, once for every rectangle.
    BackdropPixels backdrop{back_, {}};
    if (!picture_.isNull())
        backdrop.picture = PlacedPixels{PixelsOf(picture_), {-origin.x, -origin.y}};
    PlacedPixels label;
    if (!label_.isNull())
        label =
            PlacedPixels{PixelsOf(label_), {labelBox_.left - origin.x, labelBox_.top - origin.y}};
    sprites_.clear();
    for (const GlyphRenderer::Placed& glyph : glyphs) {
        sprites_.push_back(PlacedPixels{PixelsOf(*glyph.image),
                                        {glyph.rect.x() - origin.x, glyph.rect.y() - origin.y}});
    }
    for (const QRect& r : rects)
        ComposePart(target, PixelRect{r.x(), r.y(), r.width(), r.height()}, backdrop, sprites_,
                    label);
}
