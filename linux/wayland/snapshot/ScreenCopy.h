// The desktop picture on Wayland: one copy of each output through wlr-screencopy, composed
// into one picture over the covered area, each output at its place.
#pragma once

#include <QImage>

#include "app/Outcome.h"

class WaylandConnection;

// A picture of the area covering every ready output (32-bit, opaque), with the pointer left out;
// the reason when the compositor cannot copy its outputs.
Outcome<QImage> CopyOutputs(WaylandConnection& connection);
