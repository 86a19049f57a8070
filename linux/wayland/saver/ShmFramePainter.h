// Paints the saver's frames into a buffer's pixels, rectangle by rectangle, each composed by the
// core (paint/PartComposer): the backdrop (back colour and desktop picture), the glyph sprites
// in object order, and the maker's name over them; at a surface's device scale, each part drawn
// at that resolution: the glyphs and the name drawn anew, the picture as the output's copy came.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

#include "geometry/Pixels.h"
#include "geometry/Twips.h"
#include "paint/Canvas.h"
#include "paint/PartComposer.h"
#include "qtlayer/GlyphRenderer.h"
#include "wayland/snapshot/ScreenCopy.h"

class ShmFramePainter {
public:
    void SetBackColour(int32_t packedColour);
    // The picture from the covered area's top-left corner, one pixel per logical pixel (32-bit,
    // opaque), with the scaled outputs' copies; a null area for the back colour alone. The
    // earlier one is released.
    void SetPicture(DesktopPicture picture);
    bool HasPicture() const { return !picture_.isNull(); }
    // The maker's name in its box (covered-area pixels), drawn once into an image of its own at
    // the surface's density; an empty box draws none.
    void SetLabel(const PixelRect& box, const QString& text, const QFont& font, QColor colour,
                  const PixelScale& scale);

    // Paints each rectangle (target pixels, scale of them to each logical pixel; the target's
    // top-left lies at origin in the covered area) whole, so overlapping ones give the same
    // pixels: the glyphs the renderer's last take counted as painted, each rectangle asking only
    // for those that meet it.
    void Paint(const Canvas& target, PixelPoint origin, double scale,
               const std::vector<QRect>& rects, GlyphRenderer& renderer) const;

private:
    // The picture under a target of this size at origin and scale, placed in the target.
    PlacedPixels PictureFor(const Canvas& target, PixelPoint origin, double scale) const;
    const QImage& LabelAt(double scale) const;
    void DrawName(QImage& into) const;

    uint32_t back_ = 0xFF000000;
    QImage picture_;
    std::vector<DesktopPicture::Output> outputs_;
    // An output without a copy of its own resolution: the area's part there, enlarged once.
    struct Enlarged {
        PixelRect place;
        double scale = 1.0;
        QImage image;
    };
    mutable std::vector<Enlarged> enlarged_;
    PixelRect labelBox_;
    QString labelText_;
    QFont labelFont_;
    QColor labelColour_;
    PixelScale labelScale_;
    QImage label_;
    mutable std::vector<std::pair<double, QImage>> scaledLabels_;
    // Per paint, kept between paints to spare the allocations.
    mutable std::vector<PlacedPixels> sprites_;
};
