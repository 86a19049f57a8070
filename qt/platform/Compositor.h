// Whether a compositing manager draws the X screen: then what a screen copy sees of a window
// just shown may still be fading in.
#pragma once

bool CompositorRunning();
