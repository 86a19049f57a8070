// The desktop picture on Wayland: one copy of each output through wlr-screencopy, composed
// into one picture over the covered area, each output at its place.
#pragma once

#include "app/Outcome.h"
#include "qt/platform/Picture.h"

class WaylandConnection;

// A picture of the area covering every ready output, with the pointer left out; the reason
// when the compositor cannot copy its outputs.
Outcome<PicturePtr> CopyOutputs(WaylandConnection& connection);
