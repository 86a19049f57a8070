// The colour gradient as a dialog shows it at a screen's density: the image itself at 96 DPI,
// and above that enlarged by nearest neighbour to the density's scale, so it keeps its size in
// twips and every pixel shown is one of the image's own. Paint and picks both go through the
// one mapping, so a pick takes the colour shown under the pointer.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/Pixels.h"
#include "geometry/Twips.h"
#include "settings/Gradient.h"

class GradientView {
public:
    // The image shown over an area of this many pixels; an area of no size counts as one pixel.
    explicit GradientView(PixelSize shown);
    // The view at a density: the image's own size in twips (one twip in 15 of its pixels, as
    // at 96 DPI), never smaller than the image.
    static GradientView At(const PixelScale& scale);

    PixelSize Shown() const { return shown_; }
    // The image pixel a shown pixel shows: the one under the shown pixel's centre. A shown
    // pixel outside the area gives one outside the image.
    PixelPoint ImagePixel(PixelPoint shown) const;
    // The packed colour of every shown pixel, row by row.
    std::vector<int32_t> Pixels(const GradientPixels& image) const;

private:
    PixelSize shown_;
};
