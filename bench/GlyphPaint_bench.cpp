// One frame's paint at 1920 x 1080: 200 glyphs of 40 points over the back colour and over a
// full-screen picture, the damage-only frame the saver paints after a tick, and the frame of
// ink in memory (Windows, Wayland), composed or copied from the buffer on the screen.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <memory>
#include <vector>

#include "paint/Canvas.h"

#include "BenchField.h"
#include "qtlayer/GlyphScene.h"

namespace {

const QColor kBack(128, 0, 0);

struct PaintSetup {
    explicit PaintSetup(int16_t objects, int16_t points) {
        metrics.geometry = QRect(0, 0, kBenchWidth, kBenchHeight);
        variables.SaverSettings = BenchSettings(objects, points);
        field.SetUp();
        renderer.Sync(field);
        renderer.TakeDamage(field);
    }
    ScreenMetrics metrics;
    BenchScreen screen;
    Variables variables;
    GlyphScene scene{variables, metrics, screen, [](const std::string&) {}};
    GlyphField& field = scene.field;
    GlyphRenderer& renderer = scene.renderer;
    QImage target{kBenchWidth, kBenchHeight, QImage::Format_RGB32};
};

QImage Picture() {
    QImage picture(kBenchWidth, kBenchHeight, QImage::Format_RGB32);
    for (int y = 0; y < kBenchHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < kBenchWidth; ++x)
            line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    return picture;
}

// The backdrop as the saver window paints it, then the glyphs. The clip stands for the
// window system's clip of the paint region.
void PaintFrame(PaintSetup& s, const QRegion& region, const QImage* picture) {
    QPainter painter(&s.target);
    painter.setClipRegion(region);
    s.renderer.Paint(painter, region, s.field, [&](QPainter& p, const QRect& part) {
        p.fillRect(part, kBack);
        if (picture != nullptr) p.drawImage(QPoint(0, 0), *picture);
    });
}

void BM_FullFrameSolid(benchmark::State& state) {
    PaintSetup s(200, 40);
    const QRegion all(s.target.rect());
    for (auto _ : state)
        PaintFrame(s, all, nullptr);
}

void BM_FullFrameOverPicture(benchmark::State& state) {
    PaintSetup s(200, 40);
    const QImage picture = Picture();
    const QRegion all(s.target.rect());
    for (auto _ : state)
        PaintFrame(s, all, &picture);
}

// The frame after state.range(1) ticks, damage only, for range(0) glyphs.
void BM_DamageFrame(benchmark::State& state) {
    const auto objects = static_cast<int16_t>(state.range(0));
    const auto points = static_cast<int16_t>(state.range(1));
    const auto ticks = static_cast<int>(state.range(2));
    PaintSetup s(objects, points);
    int64_t rects = 0;
    int64_t pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int t = 0; t < ticks; ++t)
            s.field.Tick();
        state.ResumeTiming();
        const QRegion damage = s.renderer.TakeDamage(s.field);
        rects += damage.rectCount();
        for (const QRect& r : damage)
            pixels += int64_t(r.width()) * r.height();
        PaintFrame(s, damage, nullptr);
    }
    const auto perFrame = [&](int64_t n) { return double(n) / double(state.iterations()); };
    state.counters["rects"] = benchmark::Counter(perFrame(rects));
    state.counters["pixels"] = benchmark::Counter(perFrame(pixels));
}

// Memory the size of a loaded machine's caches, written between frames: a frame comes 51 ms
// after the last, by when other programs have had the caches.
void EvictCaches() {
    static std::vector<uint32_t> other(size_t(64) << 20 >> 2);
    for (size_t i = 0; i < other.size(); i += 16)
        other[i] += 1;
    benchmark::DoNotOptimize(other.data());
}

// The Windows build's frame in its own memory: each changed glyph's old and new ink filled
// with the back colour and the glyphs meeting it blended in (paint/Canvas), after range(2)
// ticks, caches cold as at 51 ms.
void BM_InkFrameInMemory(benchmark::State& state) {
    const auto objects = static_cast<int16_t>(state.range(0));
    const auto points = static_cast<int16_t>(state.range(1));
    const auto ticks = static_cast<int>(state.range(2));
    PaintSetup s(objects, points);
    s.renderer.TakeInk(s.field);
    QImage target(kBenchWidth, kBenchHeight, QImage::Format_ARGB32_Premultiplied);
    target.fill(kBack);
    const Canvas canvas{reinterpret_cast<uint32_t*>(target.bits()), kBenchWidth, kBenchHeight,
                        target.bytesPerLine() / 4};
    const uint32_t back = kBack.rgb() & 0xFFFFFF;
    int64_t pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int t = 0; t < ticks; ++t)
            s.field.Tick();
        EvictCaches();
        state.ResumeTiming();
        const std::vector<::PixelRect>& parts = s.renderer.TakeInk(s.field);
        const auto& painted = s.renderer.Painted();
        for (const ::PixelRect& part : parts) {
            Fill(canvas, part, back);
            for (const uint32_t i : s.renderer.Meeting(part)) {
                const QImage& image = painted[i].image->image;
                Blend(canvas,
                      ConstCanvas(reinterpret_cast<const uint32_t*>(image.constBits()),
                                  image.width(), image.height(), image.bytesPerLine() / 4),
                      PixelPoint{painted[i].rect.left, painted[i].rect.top}, part);
            }
            pixels += int64_t(part.width) * part.height;
        }
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["pixels"] = benchmark::Counter(double(pixels) / double(state.iterations()));
}

// The same parts brought up to date the Wayland saver's other way: copied from the buffer on
// the screen, which holds them already, instead of composed again.
void BM_InkFrameCopied(benchmark::State& state) {
    const auto objects = static_cast<int16_t>(state.range(0));
    const auto points = static_cast<int16_t>(state.range(1));
    const auto ticks = static_cast<int>(state.range(2));
    PaintSetup s(objects, points);
    s.renderer.TakeInk(s.field);
    QImage shown(kBenchWidth, kBenchHeight, QImage::Format_ARGB32_Premultiplied);
    shown.fill(kBack);
    QImage target(kBenchWidth, kBenchHeight, QImage::Format_ARGB32_Premultiplied);
    target.fill(kBack);
    const Canvas canvas{reinterpret_cast<uint32_t*>(target.bits()), kBenchWidth, kBenchHeight,
                        target.bytesPerLine() / 4};
    const ConstCanvas source(reinterpret_cast<const uint32_t*>(shown.constBits()), kBenchWidth,
                             kBenchHeight, shown.bytesPerLine() / 4);
    int64_t pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int t = 0; t < ticks; ++t)
            s.field.Tick();
        EvictCaches();
        state.ResumeTiming();
        for (const ::PixelRect& part : s.renderer.TakeInk(s.field)) {
            Copy(canvas, part, source, PixelPoint{0, 0});
            pixels += int64_t(part.width) * part.height;
        }
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["pixels"] = benchmark::Counter(double(pixels) / double(state.iterations()));
}

}  // namespace

BENCHMARK(BM_InkFrameInMemory)
    ->Args({100, 30, 1})
    ->Args({200, 30, 1})
    ->Args({200, 40, 16})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InkFrameCopied)
    ->Args({100, 30, 1})
    ->Args({200, 30, 1})
    ->Args({200, 40, 16})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFrameSolid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFrameOverPicture)->Unit(benchmark::kMicrosecond);
// The defaults (100 glyphs of 30 points, one tick a frame) and the maximum (200 of 40 points,
// about sixteen 1 ms ticks in a 60 Hz frame).
BENCHMARK(BM_DamageFrame)->Args({100, 30, 1})->Args({200, 40, 16})->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
