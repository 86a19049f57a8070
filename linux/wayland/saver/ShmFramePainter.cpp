// The frame paint into shared-memory pixels.
#include "wayland/saver/ShmFramePainter.h"

#include <QPainter>
#include <algorithm>

#include "geometry/DeviceRatio.h"
#include "qtlayer/QtPixels.h"

namespace {

constexpr double kInchesPerMetre = 39.37007874;
constexpr uint32_t kOpaque = 0xFF000000;

// An image drawn at a fractional scale may come out a pixel larger than the device pixels of
// its place, which are all that the damage repairs.
PlacedPixels Placed(const QImage& image, const PixelRect& place) {
    ConstCanvas pixels = PixelsOf(image);
    pixels.width = std::min(pixels.width, place.width);
    pixels.height = std::min(pixels.height, place.height);
    return PlacedPixels{pixels, {place.left, place.top}};
}

}  // namespace

void ShmFramePainter::SetBackColour(int32_t packedColour) {
    back_ = kOpaque | PixelOfPacked(packedColour);
}

void ShmFramePainter::SetPicture(DesktopPicture picture) {
    picture_ = std::move(picture.area);
    if (!picture_.isNull() && picture_.format() != QImage::Format_RGB32)
        picture_ = picture_.convertToFormat(QImage::Format_RGB32);
    outputs_ = std::move(picture.outputs);
    for (DesktopPicture::Output& o : outputs_)
        if (o.image.format() != QImage::Format_RGB32)
            o.image = o.image.convertToFormat(QImage::Format_RGB32);
    enlarged_.clear();
}

PlacedPixels ShmFramePainter::PictureFor(const Canvas& target, PixelPoint origin,
                                         double scale) const {
    if (scale <= 1.0) return PlacedPixels{PixelsOf(picture_), {-origin.x, -origin.y}};
    const PixelRect place = LogicalRect(PixelRect{0, 0, target.width, target.height}, scale);
    const PixelRect at{origin.x, origin.y, place.width, place.height};
    for (const DesktopPicture::Output& o : outputs_) {
        if (o.place == at && o.image.width() == target.width && o.image.height() == target.height)
            return PlacedPixels{PixelsOf(o.image), {0, 0}};
    }
    for (const Enlarged& e : enlarged_)
        if (e.place == at && e.scale == scale) return PlacedPixels{PixelsOf(e.image), {0, 0}};
    QImage image =
        picture_.copy(at.left, at.top, at.width, at.height)
            .scaled(target.width, target.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    enlarged_.push_back(Enlarged{at, scale, std::move(image)});
    return PlacedPixels{PixelsOf(enlarged_.back().image), {0, 0}};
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
    scaledLabels_.clear();
    if (box.Empty()) return;
    label_ = QImage(box.width, box.height, QImage::Format_ARGB32_Premultiplied);
    DrawName(label_);
}

void ShmFramePainter::DrawName(QImage& into) const {
    // The name's points are sized at the surface's density, as the glyphs' are.
    into.setDotsPerMeterX(qRound(labelScale_.dpiX * kInchesPerMetre));
    into.setDotsPerMeterY(qRound(labelScale_.dpiY * kInchesPerMetre));
    into.fill(Qt::transparent);
    QPainter p(&into);
    p.setPen(labelColour_);
    p.setFont(labelFont_);
    p.drawText(QRect(0, 0, labelBox_.width, labelBox_.height), Qt::AlignLeft | Qt::AlignTop,
               labelText_);
}

const QImage& ShmFramePainter::LabelAt(double scale) const {
    if (scale <= 1.0 || label_.isNull()) return label_;
    for (const auto& [at, image] : scaledLabels_)
        if (at == scale) return image;
    const PixelRect device = DeviceRect(PixelRect{0, 0, labelBox_.width, labelBox_.height}, scale);
    QImage image(device.width, device.height, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    DrawName(image);
    image.setDevicePixelRatio(1.0);
    scaledLabels_.emplace_back(scale, std::move(image));
    return scaledLabels_.back().second;
}

void ShmFramePainter::Paint(const Canvas& target, PixelPoint origin, double scale,
                            const std::vector<QRect>& rects, GlyphRenderer& renderer) const {
    // The picture's top-left and the name's lie in the covered area: moved into the target's
    // pixels, and the sprites with them.
    if (!(scale > 1.0)) scale = 1.0;
    const auto into = [&](const PixelRect& area) {
        return DeviceRect(
            PixelRect{area.left - origin.x, area.top - origin.y, area.width, area.height}, scale);
    };
    BackdropPixels backdrop{back_, {}};
    if (!picture_.isNull()) backdrop.picture = PictureFor(target, origin, scale);
    PlacedPixels label;
    if (!label_.isNull()) label = Placed(LabelAt(scale), into(labelBox_));
    const std::vector<GlyphRenderer::Painting>& painted = renderer.Painted();
    for (const QRect& r : rects) {
        const PixelRect part{r.x(), r.y(), r.width(), r.height()};
        const PixelRect logical = LogicalRect(part, scale);
        sprites_.clear();
        for (const uint32_t i : renderer.Meeting(PixelRect{
                 logical.left + origin.x, logical.top + origin.y, logical.width, logical.height})) {
            const QImage& image = GlyphRenderer::ScaledImage(*painted[i].image, scale);
            if (image.isNull()) continue;
            sprites_.push_back(Placed(image, into(painted[i].rect)));
        }
        ComposePart(target, part, backdrop, sprites_, label);
    }
}
