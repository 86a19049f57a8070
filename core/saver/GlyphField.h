// The glyph field: the Label1 objects with their set-up and the animation tick. Toolkit-free:
// the window's surface gives the screen size, the front end's font the measurement, and the
// window paints what is here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/SaverSettings.h"
#include "app/Variables.h"
#include "ports/RandomSource.h"
#include "ports/SaverWindow.h"

// One element of Label1: a self-sizing label showing one character of the pictograph font.
// Positions and sizes are in twips.
struct Glyph {
    float top = 0;
    float left = 0;
    float width = 0;
    float height = 0;
    int16_t fontSize = 0;  // points
    bool visible = false;
    int32_t foreColour = 0;  // packed
    uint8_t caption = 0;     // 8-bit character code
    std::string tag;
};

struct TwipsSize {
    float width = 0;
    float height = 0;
};

// The screen the glyphs bounce in, read afresh at every use.
class FieldScreen {
public:
    virtual ~FieldScreen() = default;
    virtual float WidthTwips() const = 0;
    virtual float HeightTwips() const = 0;
};

// A saver's field screen: its window's surface, so the glyphs follow monitors that come and go.
class SurfaceScreen final : public FieldScreen {
public:
    explicit SurfaceScreen(const SaverWindow& window) : window_(window) {}
    float WidthTwips() const override { return static_cast<float>(window_.Surface().WidthTwips()); }
    float HeightTwips() const override {
        return static_cast<float>(window_.Surface().HeightTwips());
    }

private:
    const SaverWindow& window_;
};

// The size a self-sizing label takes for one character at a font size.
class GlyphMeasure {
public:
    virtual ~GlyphMeasure() = default;
    virtual TwipsSize Measure(uint8_t code, int16_t points) = 0;
};

inline constexpr float kStepTwips = 15.0f;
inline constexpr int16_t kMinJumpSpeed = -2185;  // beyond these a horizontal step leaves 16 bits
inline constexpr int16_t kMaxJumpSpeed = 2184;
inline constexpr int16_t kMinObjectPoints = 1;
inline constexpr int16_t kMaxObjectPoints = 144;  // two inches: larger sprites only cost memory

class GlyphField {
public:
    GlyphField(Variables& variables, const FieldScreen& screen, GlyphMeasure& measure,
               RandomSource& random, DayClock& clock, WarningSink warn);

    // The design-time template, element 0 before set-up.
    static Glyph Template();

    // Creates and places the objects (once per run).
    void SetUp();
    bool IsSetUp() const { return setUp_; }
    // Moves every object one hop and re-rolls the headings of those at an edge. Pending window
    // events are the caller's to process first.
    void Tick();

    const std::vector<Glyph>& Label1() const { return label1_; }
    // Whether object i is painted: visible, and only once set-up has run, so the start-up's
    // second desktop copy holds no glyph. With no objects asked for, the template keeps its own
    // place, size and character, and shows.
    bool Shown(size_t i) const { return setUp_ && i < label1_.size() && label1_[i].visible; }
    // How many objects the tick moves: NumberOfObjects, within 0 .. the tables' size.
    int ObjectCount() const;
    // Bumped whenever a glyph's look (caption, size, colour, visibility) changes.
    uint64_t LookVersion() const { return lookVersion_; }

private:
    void SetFontSize(Glyph& glyph, int16_t points);
    void SetCaption(Glyph& glyph, uint8_t code);
    void Resize(Glyph& glyph);

    Variables& variables_;
    const FieldScreen& screen_;
    GlyphMeasure& measure_;
    RandomSource& random_;
    DayClock& clock_;
    WarningSink warn_;
    std::vector<Glyph> label1_;
    uint64_t lookVersion_ = 0;
    bool setUp_ = false;
};
