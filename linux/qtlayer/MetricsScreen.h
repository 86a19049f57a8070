// The glyph field's view of the screen: the window's own metrics, read at every call.
#pragma once

#include "qtlayer/ScreenMetrics.h"
#include "saver/GlyphField.h"

class MetricsScreen final : public FieldScreen {
public:
    explicit MetricsScreen(const ScreenMetrics& metrics) : metrics_(metrics) {}
    float WidthTwips() const override { return static_cast<float>(metrics_.WidthTwips()); }
    float HeightTwips() const override { return static_cast<float>(metrics_.HeightTwips()); }

private:
    const ScreenMetrics& metrics_;
};
