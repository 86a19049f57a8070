// The desktop picture on Wayland: one copy of each output through wlr-screencopy, composed
// into one picture over the covered area, each output at its place; and the copies of scaled
// outputs as they came, in device pixels.
#pragma once

#include <QImage>
#include <vector>

#include "app/Outcome.h"
#include "geometry/Pixels.h"

class WaylandConnection;

struct DesktopPicture {
    // One pixel per logical pixel of the covered area, from its top-left (32-bit, opaque).
    QImage area;
    // An output whose copy has more pixels than its logical size, upright (32-bit): its place
    // in the area (logical pixels) and its copy.
    struct Output {
        PixelRect place;
        QImage image;
    };
    std::vector<Output> outputs;
};

// A picture of the area covering every ready output, with the pointer left out; the reason
// when the compositor cannot copy its outputs.
Outcome<DesktopPicture> CopyOutputs(WaylandConnection& connection);
