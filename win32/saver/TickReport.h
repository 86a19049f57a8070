// The whole-process benchmark's report: where the saver thread's time goes and how many ticks
// it ran, printed after GLIMTUCK_BENCH_SECONDS, then the normal unload. The benchmark build
// counts; in every other build each call returns at once and reads no clock.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "geometry/Pixels.h"
#include "ports/SaverLoop.h"
#include "win32/saver/TickTimer.h"

class SaverForm;

class TickReport {
public:
    // Spans of the thread's time, each summed apart.
    enum class Span {
        Wait,     // in the wait for the next event
        Tick,     // the tick's handler
        Peek,     // handling the messages waiting
        Frame,    // the frame's handler, its paint included
        Message,  // a wake-up for messages
        Render,   // a frame's backdrop
        Glyphs,   // a frame's glyphs
        Blit,     // a frame's maker's name and its copy to the window
        GdiFlush,
        SurfaceFlush,  // Wine's copy of the window to X, when probed
    };
    // Events counted.
    enum class Count { Wait, Peek, Frame };

    // clock is read only when counting.
    TickReport(const SaverLoop& clock, bool counting);

    // The events begin: counting starts, and the report falls due GLIMTUCK_BENCH_SECONDS later.
    void Start();
    // Signalled when the report is due; none when it never is.
    HANDLE Due() const { return due_ ? due_->Handle() : nullptr; }
    // Whether the benchmark asks to time Wine's copy of the window to X (GLIMTUCK_PROBE_FLUSH).
    bool ProbesFlush() const { return probesFlush_; }

    // A stopwatch over consecutive spans: each To adds the time since the laps began, or since
    // the last To, to one span.
    class Laps {
    public:
        explicit Laps(TickReport& report);
        void To(Span span);

    private:
        TickReport& report_;
        double lastMs_ = 0;
    };
    Laps Begin() { return Laps(*this); }
    void Add(Count count);
    // A frame copied these parts to the window.
    void AddPaint(const std::vector<PixelRect>& parts);

    // Writes the line to standard error: the ticks and their rate, then the counts and spans.
    void Report(const SaverForm& form, bool highResolution) const;

private:
    static constexpr std::size_t kSpans = static_cast<std::size_t>(Span::SurfaceFlush) + 1;
    static constexpr std::size_t kCounts = static_cast<std::size_t>(Count::Frame) + 1;

    double Ms(Span span) const { return ms_[static_cast<std::size_t>(span)]; }
    long long Counted(Count count) const { return counts_[static_cast<std::size_t>(count)]; }

    const SaverLoop& clock_;
    bool counting_;
    bool probesFlush_ = false;
    double startMs_ = 0;
    std::optional<TickTimer> due_;
    std::array<double, kSpans> ms_{};
    std::array<long long, kCounts> counts_{};
    long long rects_ = 0;
    long long pixels_ = 0;
};
