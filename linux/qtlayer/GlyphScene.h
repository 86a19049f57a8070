// The glyphs as the Qt front end shows them: the pictograph font and the label sizes it gives,
// the glyph field over the screen's metrics, and the renderer that paints it, assembled once for
// the window, the tests and the benchmarks.
#pragma once

#include <utility>

#include "app/Variables.h"
#include "app/Warning.h"
#include "qtlayer/ScreenMetrics.h"
#include "qtlayer/GlyphRenderer.h"
#include "qtlayer/MetricsScreen.h"
#include "qtlayer/PictographFont.h"
#include "saver/GlyphField.h"
#include "saver/LabelGeometry.h"
#include "system/SystemRandom.h"

class GlyphScene {
public:
    // The field reads the screen through metrics at every use; without a random source or a
    // clock it takes the system's.
    GlyphScene(Variables& variables, const ScreenMetrics& metrics, const WarningSink& warn,
               RandomSource* random = nullptr, DayClock* clock = nullptr)
        : screen(metrics),
          font(warn),
          sizes(font, metrics.scale),
          field(variables, screen, sizes, random != nullptr ? *random : systemRandom_,
                clock != nullptr ? *clock : systemClock_, warn),
          renderer(metrics) {}

private:
    SystemRandom systemRandom_;
    SystemDayClock systemClock_;

public:
    MetricsScreen screen;
    PictographFont font;
    LabelSizes sizes;
    GlyphField field;
    GlyphRenderer renderer;
};
