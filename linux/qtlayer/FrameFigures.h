// What a saver's frames cost in pixels, summed over the run, for the benchmark's report: the
// ink that changed, the pixels composed again and those copied from a buffer already shown; and
// how large the buffers are now.
#pragma once

#include <cstdint>

struct FrameFigures {
    int64_t frames = 0;          // commits of a changed frame
    int64_t inkPixels = 0;       // the changed glyphs' old and new ink
    int64_t composedPixels = 0;  // composed again from the backdrop up
    int64_t copiedPixels = 0;    // copied from the buffer on the screen
    int64_t wholePaints = 0;     // surfaces painted whole (shown first, resized, a new picture),
                                 // counted apart from the pixels above
    int64_t bufferPixels = 0;    // the surfaces' buffers as they are now, in device pixels
};
