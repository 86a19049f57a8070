// The pictograph font, the glyph renderer and the glyph field inside the saver window, on real
// widgets and real fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRawFont>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "app/Variables.h"
#include "qtlayer/GlyphRenderer.h"
#include "qtlayer/GlyphScene.h"
#include "qtlayer/PictographFont.h"
#include "saver/LabelGeometry.h"
#include "saver/PictographTable.h"
#include "x11/saver/frmMain.h"

#include "Warnings.h"

namespace {

// The checks climb in layers: the bold font file must hold ink for every pictograph code, label
// sizes must follow the font, a scripted GlyphScene is ticked and painted into a QImage, and a
// real frmMain moves its glyphs on its own timer. The renderer tests share one cycle: SetUp on the
// field, TakeDamage for the region changed since the last call, Paint of that region, then Tick.
// TakeDamage also fixes the places that later paints show, so it comes before a paint even where
// its result is thrown away.
constexpr char kDebianBoldPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Asks fontconfig for the file and waits at most five seconds. A tool that is absent, slow or
// names another font leads to the Debian path; whether that file exists is for the caller to
// check.
QString BoldFontFile() {
    QProcess match;
    match.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{file}"),
                                             QStringLiteral("DejaVu Sans:bold")});
    if (match.waitForFinished(5000)) {
        const QString file = QString::fromLocal8Bit(match.readAllStandardOutput()).trimmed();
        // fc-match names its closest match even when the family is not installed, so an unchecked
        // answer could put some other font to the test.
        if (file.contains(QLatin1String("DejaVuSans-Bold"))) return file;
    }
    return QString::fromLatin1(kDebianBoldPath);
}

TEST(PictographFont, EveryCodeDrawsAPictureInDejaVuSansBold) {
    const QString file = BoldFontFile();
    ASSERT_TRUE(std::filesystem::exists(file.toStdString())) << file.toStdString();
    const QRawFont raw(file, 40);
    ASSERT_TRUE(raw.isValid());
    for (int code = kFirstPictographCode; code <= kLastPictographCode; ++code) {
        const QString text = PictographFont::Text(ShownCharacter(code));
        const char32_t cp = Pictograph(code);
        EXPECT_TRUE(raw.supportsCharacter(cp)) << code;
        // Glyphs are counted rather than QChars, because a code point above U+FFFF takes two
        // QChars in a QString and still has to come to one glyph.
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        ASSERT_EQ(glyphs.size(), 1) << code;
        // Glyph 0 is the font's box for an unknown character. It usually has ink, so the outline
        // check below would let it through.
        EXPECT_NE(glyphs[0], 0u) << code;
        EXPECT_FALSE(raw.pathForGlyph(glyphs[0]).isEmpty()) << "no ink for code " << code;
    }
}

TEST(PictographFont, LabelsSizeThemselvesToCharacterAndFontSize) {
    ScreenMetrics metrics;  // 15 twips per pixel
    metrics.geometry = QRect(0, 0, 1920, 1080);
    PictographFont font(IgnoreWarning);
    LabelSizes sizes(font, metrics.scale);
    EXPECT_TRUE(font.HasFamily());
    const TwipsSize small = sizes.Measure('C', 18);
    const TwipsSize large = sizes.Measure('C', 36);
    EXPECT_GT(small.width, 0);
    EXPECT_GT(small.height, small.width * 0.5f);
    // Twice the font size should give twice the height, but both heights are whole pixels, so the
    // ratio wanders a little: 28 pixels against 55 would give 1.96.
    EXPECT_NEAR(large.height / small.height, 2.0f, 0.15f);
    // Whole pixels in twips.
    EXPECT_EQ(std::fmod(small.width, 15.0f), 0.0f);
    EXPECT_EQ(std::fmod(small.height, 15.0f), 0.0f);
    // Characters differ in width: the size follows the character.
    bool differs = false;
    for (int code = kFirstPictographCode; code <= kLastPictographCode; ++code) {
        differs |= sizes.Measure(static_cast<uint8_t>(code), 18).width != small.width;
    }
    EXPECT_TRUE(differs);
}

// A field of scripted glyphs for the renderer, on a 640 x 480 screen.
struct OneGlyphField {
    class Fixed final : public RandomSource {
    public:
        float Rnd() override { return next; }
        void Randomize() override {}
        void Randomize(float) override {}
        float next = 0.5f;
    };
    class Clock final : public DayClock {
    public:
        float SecondsSinceMidnight() override { return 0; }
    };
    // The screen as a saver window's surface gives it: the metrics, read at every use.
    class MetricsView final : public FieldScreen {
    public:
        explicit MetricsView(const ScreenMetrics& metrics) : metrics_(metrics) {}
        float WidthTwips() const override { return static_cast<float>(metrics_.WidthTwips()); }
        float HeightTwips() const override { return static_cast<float>(metrics_.HeightTwips()); }

    private:
        const ScreenMetrics& metrics_;
    };

    explicit OneGlyphField(int16_t objects = 1, bool setUp = true) {
        metrics.geometry = QRect(0, 0, 640, 480);
        variables.SaverSettings = DefaultSettings();
        variables.SaverSettings.NumberOfObjects = objects;
        variables.SaverSettings.ObjectTint = 16;  // white: s = round(0.5 * 130 + 126) = 191
        if (setUp) field.SetUp();
    }
    ScreenMetrics metrics;
    MetricsView screen{metrics};
    Variables variables;
    Fixed random;
    Clock clock;
    GlyphScene scene{variables, metrics, screen, IgnoreWarning, &random, &clock};
    PictographFont& font = scene.font;
    GlyphField& field = scene.field;
    GlyphRenderer& renderer = scene.renderer;
};

// Counts the pixels whose three channels each lie within tol of the colour, borders of the area
// included. For a 191 grey and a tol of 40 a channel may run from 151 to 231, which takes in
// softened glyph edges but not the 128, 0, 0 background.
int CountNear(const QImage& image, const QRect& area, QColor colour, int tol) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) <= tol &&
                 std::abs(c.green() - colour.green()) <= tol &&
                 std::abs(c.blue() - colour.blue()) <= tol;
        }
    }
    return n;
}

TEST(GlyphRenderer, DamageCoversOldAndNewPlacesInWholeRowsAndPaintDrawsOnlyThere) {
    OneGlyphField f;
    const QRegion initial = f.renderer.TakeDamage(f.field);
    const QRect first = f.renderer.InkRect(0, f.field.Label1()[0]);
    EXPECT_TRUE(initial.contains(first));
    // The call above recorded the current places, so a second one without a tick between has
    // nothing to report.
    EXPECT_TRUE(f.renderer.TakeDamage(f.field).isEmpty()) << "nothing moved";

    // One tick: a step of 11 units on each axis along heading 5 (down and right).
    f.field.Tick();
    const QRect second = f.renderer.InkRect(0, f.field.Label1()[0]);
    ASSERT_NE(first, second);
    const QRegion damage = f.renderer.TakeDamage(f.field);
    EXPECT_TRUE(damage.contains(first));
    EXPECT_TRUE(damage.contains(second));
    // Tight across, whole rows down: no more than the two places' bounding box grown to rows.
    const QRect both = first | second;
    // Integer division rounds the top down to a row border and the end up to the next. With rows
    // of 16 pixels, a top of 37 would give 32 and a bottom of 60 would give 64.
    const int rowTop = both.top() / GlyphRenderer::kRowPixels * GlyphRenderer::kRowPixels;
    const int rowEnd = (both.bottom() / GlyphRenderer::kRowPixels + 1) * GlyphRenderer::kRowPixels;
    const QRect rows(both.left(), rowTop, both.width(), rowEnd - rowTop);
    for (const QRect& r : damage) {
        EXPECT_EQ(r.top() % GlyphRenderer::kRowPixels, 0);
        EXPECT_TRUE(rows.contains(r));
    }
    // Two overlapping places set off diagonally make at most three bands: the old place alone,
    // both together, the new place alone.
    EXPECT_LE(damage.rectCount(), 3);

    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(128, 0, 0));
    {
        QPainter painter(&image);
        f.renderer.Paint(painter, QRegion(image.rect()), f.field);
    }
    const QColor glyph(191, 191, 191);
    EXPECT_GT(CountNear(image, second, glyph, 40), 20);
    // Equal counts mean that no glyph-coloured pixel lies outside the new place, the old place
    // included.
    EXPECT_EQ(CountNear(image, image.rect(), glyph, 40), CountNear(image, second, glyph, 40));
}

TEST(GlyphRenderer, APaintBetweenFramesLeavesNothingBehindOnceTheNextFrameIsPainted) {
    // Frame, tick, a paint of part of the surface before the next frame (an expose under a
    // compositor, a busy machine's late repaint), tick, frame: the surface then equals a whole
    // paint of the field. A paint that drew the glyph where the field had it at the expose would
    // leave that image, which no frame repaints.
    OneGlyphField f;
    const QColor back(128, 0, 0);
    const auto paint = [&](QImage& image, const QRegion& region) {
        QPainter painter(&image);
        // The callback lays the back colour under each part before the glyphs, which is what
        // erases an earlier image.
        f.renderer.Paint(painter, region, f.field,
                         [&](QPainter& p, const QRect& part) { p.fillRect(part, back); });
    };
    QImage screen(640, 480, QImage::Format_RGB32);
    screen.fill(back);
    paint(screen, f.renderer.TakeDamage(f.field));
    f.field.Tick();
    paint(screen, QRegion(f.renderer.InkRect(0, f.field.Label1()[0])));  // the expose
    f.field.Tick();
    // No damage was taken after the first tick, so this region runs from the place last recorded
    // straight to the current one. Ink left at the place between would stay.
    paint(screen, f.renderer.TakeDamage(f.field));

    QImage whole(640, 480, QImage::Format_RGB32);
    paint(whole, QRegion(whole.rect()));
    int stale = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            stale += screen.pixel(x, y) != whole.pixel(x, y);
    EXPECT_EQ(stale, 0) << "pixels of an earlier place left on the surface";
    // Two empty pictures would also be equal, so the glyph has to be there.
    EXPECT_GT(CountNear(whole, whole.rect(), QColor(191, 191, 191), 40), 20) << "the glyph shows";
}

TEST(frmMainGlyphs, RunPathPlacesTheGlyphsAndTicksMoveThem) {
    Variables variables;
    variables.SaverSettings = DefaultSettings();
    variables.SaverSettings.OverallSpeed = 991;  // a tick every 10 ms
    PointerCounter pointer;
    frmMain window(
        variables, pointer, [](int) {}, IgnoreWarning);
    window.Form().RunPath();
    const auto& glyphs = window.Field().Label1();
    ASSERT_EQ(glyphs.size(), 100u);
    // A copy to compare with: glyphs is a reference to the field's own list and changes as the
    // timer ticks.
    const std::vector<Glyph> before = glyphs;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_TRUE(glyphs[i].visible);
        EXPECT_EQ(glyphs[i].fontSize, 30);
        // The OR is zero only when both directions are zero, which would be a glyph that never
        // moves.
        EXPECT_NE(variables.DirectionY[i] | variables.DirectionX[i], 0);
    }
    const QImage frame = window.grab().toImage();
    int coloured = 0;
    for (int y = 0; y < frame.height(); y += 2) {
        for (int x = 0; x < frame.width(); x += 2) {
            coloured += frame.pixelColor(x, y) != QColor(128, 0, 0);
        }
    }
    EXPECT_GT(coloured, 1000);

    // qWaitFor keeps the event loop running, so the window's timer can fire. It ends as soon as
    // more than 90 of the 100 glyphs are away from their first places at the same moment.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            int moved = 0;
            for (size_t i = 0; i < glyphs.size(); ++i) {
                moved += glyphs[i].top != before[i].top || glyphs[i].left != before[i].left;
            }
            return moved > 90;
        },
        2000));
}

}  // namespace

namespace {

TEST(GlyphRenderer, NothingShowsBeforeSetUpAndWithNoObjectsTheTemplateShowsAsDesigned) {
    const QColor back(128, 0, 0);
    const QColor templateColour(128, 255, 255);
    const auto paint = [&](OneGlyphField& f) {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(back);
        // The region is not needed, but the call is: it gives the renderer the places that Paint
        // draws.
        f.renderer.TakeDamage(f.field);
        QPainter painter(&image);
        f.renderer.Paint(painter, QRegion(image.rect()), f.field);
        return image;
    };

    OneGlyphField before(1, false);
    const QImage blank = paint(before);
    EXPECT_EQ(CountNear(blank, blank.rect(), back, 0), 640 * 480);

    for (int16_t objects : {int16_t{0}, int16_t{-5}}) {
        OneGlyphField none(objects);
        const QImage image = paint(none);
        // The template's label: left 270, top 120 twips, 255 x 390 twips, at 15 twips a pixel.
        const QRect label(18, 8, 17, 26);
        EXPECT_GT(CountNear(image, label, templateColour, 40), 10) << objects;
        // Says that every pixel outside the label has the back colour. The label covers 17 * 26 =
        // 442 of 307200 pixels, so 306758 must be untouched; back pixels inside the label count on
        // both sides and cancel out.
        EXPECT_EQ(CountNear(image, image.rect(), back, 0) + label.width() * label.height(),
                  640 * 480 + CountNear(image, label, back, 0))
            << "ink outside the template's label";
        // It never moves: a tick changes nothing and leaves no damage.
        none.field.Tick();
        EXPECT_TRUE(none.renderer.TakeDamage(none.field).isEmpty());
    }
}

}  // namespace

namespace {

// A field of many glyphs on a random source of its own, painted in full and by damage only.
struct ManyGlyphField : OneGlyphField {
    class Lcg final : public RandomSource {
    public:
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the quotient stays
        // below 1. Converting all 32 bits could round up to 1.
        float Rnd() override {
            state = state * 1664525u + 1013904223u;
            return float(state >> 8) / float(1u << 24);
        }
        void Randomize() override {}
        void Randomize(float) override {}
        uint32_t state = 12345;
    };
    ManyGlyphField() {
        variables.SaverSettings = DefaultSettings();
        variables.SaverSettings.NumberOfObjects = 60;
        field.SetUp();
    }
    Lcg lcg;
    GlyphScene lcgScene{variables, metrics, screen, IgnoreWarning, &lcg, &clock};
    GlyphField& field = lcgScene.field;
    GlyphRenderer& renderer = lcgScene.renderer;

    void PaintInto(QImage& image, const QRegion& region) {
        QPainter painter(&image);
        // The clip leaves pixels outside the region alone whatever Paint draws, so damage that
        // misses a changed pixel shows up as a difference from the full picture.
        painter.setClipRegion(region);
        renderer.Paint(painter, region, field,
                       [](QPainter& p, const QRect& part) { p.fillRect(part, QColor(128, 0, 0)); });
    }
};

TEST(GlyphRenderer, FramesOfDamageOnlyGiveTheSamePixelsAsAFullRepaint) {
    ManyGlyphField f;
    QImage partial(640, 480, QImage::Format_RGB32);
    f.renderer.TakeDamage(f.field);
    f.PaintInto(partial, QRegion(partial.rect()));
    int damaged = 0;
    for (int frame = 0; frame < 40; ++frame) {
        // One, two or three ticks go by before a frame, in turn, so damage must also cover several
        // steps taken at once.
        for (int tick = 0; tick <= frame % 3; ++tick)
            f.field.Tick();
        const QRegion damage = f.renderer.TakeDamage(f.field);
        damaged += !damage.isEmpty();
        f.PaintInto(partial, damage);
        QImage full(640, 480, QImage::Format_RGB32);
        // Painted from the same recorded places as the partial picture: a TakeDamage or Tick
        // between the two would make them differ.
        f.PaintInto(full, QRegion(full.rect()));
        ASSERT_EQ(partial, full) << "frame " << frame;
    }
    // A field that stood still would pass all the comparisons above, so each of the 40 frames must
    // have brought damage.
    EXPECT_EQ(damaged, 40);
}

}  // namespace
