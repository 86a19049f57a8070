// The glyph field's set-up and tick.
#include "saver/GlyphField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/DecimalText.h"
#include "app/PackedColour.h"
#include "saver/Headings.h"
#include "saver/PictographTable.h"
#include "saver/Tints.h"

namespace {

// The template before set-up: caption "C", 18 points, light cyan, visible.
constexpr float kTemplateTop = 120;
constexpr float kTemplateLeft = 270;
constexpr float kTemplateWidth = 255;
constexpr float kTemplateHeight = 390;
constexpr int16_t kTemplatePoints = 18;
constexpr uint8_t kTemplateCaption = 'C';
constexpr int kTemplateRed = 128, kTemplateGreen = 255, kTemplateBlue = 255;

constexpr auto kStepTwipsWhole = static_cast<int32_t>(kStepTwips);
constexpr int kGlyphCodes = 255;  // g = floor(r * 255) never reaches 255
constexpr int kHeadingCount = kLastHeading - kFirstHeading + 1;

// floor(r * factor), r in [0, 1): the product lies within the 16-bit range, so the
// truncating conversion and one correction give the floor without a library call.
int16_t FloorTimes(float r, int16_t factor) {
    const float x = r * static_cast<float>(factor);
    auto n = static_cast<int32_t>(x);
    if (static_cast<float>(n) > x) --n;
    return static_cast<int16_t>(n);
}

// The 16-bit product of a heading component and a step, saturated rather than wrapped.
int16_t Product16(int16_t a, int16_t b) {
    const int32_t p = int32_t{a} * int32_t{b};
    return static_cast<int16_t>(std::clamp<int32_t>(p, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

int16_t JumpSpeedOf(const SettingsRecord& s) {
    return std::clamp(s.JumpSpeed, kMinJumpSpeed, kMaxJumpSpeed);
}

}  // namespace

GlyphField::GlyphField(Variables& variables, const FieldScreen& screen, GlyphMeasure& measure,
                       RandomSource& random, DayClock& clock, WarningSink warn)
    : variables_(variables),
      screen_(screen),
      measure_(measure),
      random_(random),
      clock_(clock),
      warn_(std::move(warn)),
      label1_{Template()} {
    label1_.reserve(kMaxObjects);
}

Glyph GlyphField::Template() {
    Glyph g;
    g.top = kTemplateTop;
    g.left = kTemplateLeft;
    g.width = kTemplateWidth;
    g.height = kTemplateHeight;
    g.fontSize = kTemplatePoints;
    g.visible = true;
    g.foreColour = PackColour(kTemplateRed, kTemplateGreen, kTemplateBlue);
    g.caption = kTemplateCaption;
    return g;
}

int GlyphField::ObjectCount() const {
    return std::clamp<int>(variables_.SaverSettings.NumberOfObjects, 0, kMaxObjects);
}

void GlyphField::Resize(Glyph& glyph) {
    const TwipsSize size = measure_.Measure(glyph.caption, glyph.fontSize);
    glyph.width = size.width;
    glyph.height = size.height;
}

void GlyphField::SetFontSize(Glyph& glyph, int16_t points) {
    glyph.fontSize = points;
    Resize(glyph);
    ++lookVersion_;
}

void GlyphField::SetCaption(Glyph& glyph, uint8_t code) {
    glyph.caption = code;
    Resize(glyph);
    ++lookVersion_;
}

void GlyphField::SetUp() {
    setUp_ = true;
    const SettingsRecord& s = variables_.SaverSettings;
    const WarningSink& warn = warn_;
    if (s.NumberOfObjects > kMaxObjects) {
        warn("NumberOfObjects " + DecimalText(s.NumberOfObjects) + " is more than " +
             std::to_string(kMaxObjects) + "; using " + std::to_string(kMaxObjects));
    }
    if (s.JumpSpeed != JumpSpeedOf(s)) {
        warn("JumpSpeed " + DecimalText(s.JumpSpeed) + " is out of range; using " +
             DecimalText(JumpSpeedOf(s)));
    }
    const int16_t points = std::clamp(s.ObjectSize, kMinObjectPoints, kMaxObjectPoints);
    if (points != s.ObjectSize && ObjectCount() > 0) {
        warn("ObjectSize " + DecimalText(s.ObjectSize) + " is not a usable font size; using " +
             DecimalText(points));
    }

    // A fresh seed from the system timer, once per set-up.
    random_.Randomize();
    const int count = ObjectCount();
    for (int i = 0; i < count; ++i) {
        // A new element takes over the template's design values, hidden.
        if (i >= static_cast<int>(label1_.size())) {
            Glyph copy = Template();
            copy.visible = false;
            label1_.push_back(copy);
        }
        Glyph& g = label1_[i];
        // Size and visibility.
        SetFontSize(g, points);
        g.visible = true;
        // A random place, measured with the caption the object has before its glyph is drawn.
        const float h = g.height;
        const float rTop = random_.Rnd();
        g.top = (screen_.HeightTwips() - h) * rTop;
        const float w = g.width;
        const float rLeft = random_.Rnd();
        g.left = (screen_.WidthTwips() - w) * rLeft;
        // Colour by the tint mode.
        if (const auto colour = DrawTint(s.ObjectTint, random_)) g.foreColour = *colour;
        // A pictograph code, drawn until it is one.
        int code = 0;
        do {
            code = static_cast<int>(std::floor(random_.Rnd() * kGlyphCodes));
        } while (code < kFirstPictographCode);
        SetCaption(g, static_cast<uint8_t>(code));
        // A heading, kept as the label's tag.
        const int heading = static_cast<int>(std::floor(random_.Rnd() * kHeadingCount)) + 1;
        g.tag = DecimalText(static_cast<int16_t>(heading));
        // The heading's components into the tables.
        const int n = ParseDecimal(g.tag).value_or(kFirstHeading);
        const Heading& row = kHeadings[std::clamp(n, kFirstHeading, kLastHeading)];
        variables_.DirectionY[i] = row.y;
        variables_.DirectionX[i] = row.x;
    }
}

void GlyphField::Tick() {
    const int16_t jump = JumpSpeedOf(variables_.SaverSettings);
    auto& dirY = variables_.DirectionY;
    auto& dirX = variables_.DirectionX;
    // The last index is fixed for the tick.
    const int count = std::min<int>(ObjectCount(), static_cast<int>(label1_.size()));
    if (count <= 0) return;
    // The objects take microseconds, without a pause, well inside one step of the clock (a few
    // milliseconds): each would read the same time of day, so it is read once.
    const float timeOfDay = clock_.SecondsSinceMidnight();
    for (int i = 0; i < count; ++i) {
        Glyph& g = label1_[i];
        // Reseeded from the time of day before each object's draws.
        random_.Randomize(timeOfDay);
        // The two step lengths.
        const float v = static_cast<float>(FloorTimes(random_.Rnd(), jump) + 1) * kStepTwips;
        // The step is whole already: converting it rounds nothing.
        const int32_t hWide = (FloorTimes(random_.Rnd(), jump) + 1) * kStepTwipsWhole;
        const auto h = static_cast<int16_t>(std::clamp<int32_t>(
            hWide, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
        // Vertical hop.
        g.top = g.top + static_cast<float>(dirY[i]) * v;
        // Top edge.
        if (g.top <= 0.0f) {
            dirY[i] = FloorTimes(random_.Rnd(), 2);
            dirX[i] = FloorTimes(random_.Rnd(), 3) - 1;
        }
        // Bottom edge.
        if (screen_.HeightTwips() - g.height <= g.top) {
            dirY[i] = FloorTimes(random_.Rnd(), 2) - 1;
            dirX[i] = FloorTimes(random_.Rnd(), 3) - 1;
        }
        // Horizontal hop, along DirectionX as the vertical re-rolls left it.
        g.left = g.left + static_cast<float>(Product16(dirX[i], h));
        // Left edge.
        if (g.left <= 0.0f) {
            dirX[i] = FloorTimes(random_.Rnd(), 2);
            dirY[i] = FloorTimes(random_.Rnd(), 3) - 1;
        }
        // Right edge.
        if (screen_.WidthTwips() - g.width <= g.left) {
            dirX[i] = FloorTimes(random_.Rnd(), 2) - 1;
            dirY[i] = FloorTimes(random_.Rnd(), 3) - 1;
        }
    }
}
