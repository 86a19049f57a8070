// The glyphs as the Qt front end shows them: the pictograph font and the label sizes it gives,
// the glyph field over the window's screen, and the renderer that paints it at the screen's
// metrics, assembled once for the window, the tests and the benchmarks.
#pragma once

#include <utility>

#include "app/Variables.h"
#include "app/Warning.h"
#include "qtlayer/GlyphRenderer.h"
#include "qtlayer/PictographFont.h"
#include "qtlayer/ScreenMetrics.h"
#include "saver/GlyphField.h"
#include "saver/LabelGeometry.h"
#include "system/SystemRandom.h"

class GlyphScene {
public:
    // The field reads the screen at every use (a saver window's SurfaceScreen); without a random
    // source or a clock it takes the system's.
    GlyphScene(Variables& variables, const ScreenMetrics& metrics, const FieldScreen& screen,
               const WarningSink& warn, RandomSource* random = nullptr, DayClock* clock = nullptr)
        : font(warn),
          sizes(font, metrics.scale),
          field(variables, screen, sizes, random != nullptr ? *random : systemRandom_,
                clock != nullptr ? *clock : systemClock_, warn),
          renderer(metrics) {}

private:
    SystemRandom systemRandom_;
    SystemDayClock systemClock_;

public:
    PictographFont font;
    LabelSizes sizes;
    GlyphField field;
    GlyphRenderer renderer;
};
