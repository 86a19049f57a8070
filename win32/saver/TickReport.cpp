// The benchmark's tick report.
#include "win32/saver/TickReport.h"

#include <cwchar>
#include <string>

#include "saver/SaverForm.h"

namespace {

constexpr double kMsPerSecond = 1000.0;
constexpr int kOnce = 0;

bool EnvironmentHas(const wchar_t* name) {
    // With no buffer the call returns the length including the terminator, so a variable set to
    // nothing still counts as present.
    return GetEnvironmentVariableW(name, nullptr, 0) > 0;
}

}  // namespace

// Only the reference to the clock is stored here, because the loop that serves as clock is still
// under construction.
TickReport::TickReport(const SaverLoop& clock, bool counting)
    : clock_(clock), counting_(counting) {}

void TickReport::Start() {
    if (!counting_) return;
    startMs_ = clock_.MonotonicMs();
    probesFlush_ = EnvironmentHas(L"GLIMTUCK_PROBE_FLUSH");
    wchar_t seconds[16] = {};
    if (GetEnvironmentVariableW(L"GLIMTUCK_BENCH_SECONDS", seconds, 16) > 0) {
        // Made only when a duration is given; otherwise Due returns null and the loop leaves that
        // handle out of its wait.
        due_.emplace();
        // A value of 5 becomes 5000 ms, signalled once.
        due_->Start(static_cast<int>(std::wcstol(seconds, nullptr, 10) * kMsPerSecond), kOnce);
    }
}

TickReport::Laps::Laps(TickReport& report)
    : report_(report), lastMs_(report.counting_ ? report.clock_.MonotonicMs() : 0) {}

void TickReport::Laps::To(Span span) {
    if (!report_.counting_) return;
    const double now = report_.clock_.MonotonicMs();
    // Laps begun at 100 ms with To(Wait) at 116 and To(Frame) at 119 add 16 to Wait and 3 to
    // Frame, leaving no gap between spans.
    report_.ms_[static_cast<std::size_t>(span)] += now - lastMs_;
    lastMs_ = now;
}

void TickReport::Add(Count count) {
    if (counting_) ++counts_[static_cast<std::size_t>(count)];
}

// Overlapping parts are counted in full each time, so the pixel total can exceed the area changed.
// The width is widened first to keep the product in 64 bits.
void TickReport::AddPaint(const std::vector<PixelRect>& parts) {
    if (!counting_) return;
    rects_ += static_cast<long long>(parts.size());
    for (const PixelRect& part : parts)
        pixels_ += static_cast<long long>(part.width) * part.height;
}

// The spans nest, so their sum is not the run's length: frame_ms includes the glyph and blit
// times, and message_ms the peeks made for that wake-up.
void TickReport::Report(const SaverForm& form, bool highResolution) const {
    if (!counting_) return;
    // The time really elapsed since Start, not the duration asked for, so a late report does not
    // distort the rate.
    const double seconds = (clock_.MonotonicMs() - startMs_) / kMsPerSecond;
    const auto ticks = static_cast<long long>(form.TickCount());
    const std::string line =
        "glimtuck-bench ticks=" + std::to_string(ticks) + " seconds=" + std::to_string(seconds) +
        " ticks_per_second=" + std::to_string(static_cast<double>(ticks) / seconds) +
        " high_resolution=" + std::to_string(highResolution) +
        " waits=" + std::to_string(Counted(Count::Wait)) +
        " wait_ms=" + std::to_string(Ms(Span::Wait)) +
        " tick_ms=" + std::to_string(Ms(Span::Tick)) +
        " peeks=" + std::to_string(Counted(Count::Peek)) +
        " peek_ms=" + std::to_string(Ms(Span::Peek)) +
        " frames=" + std::to_string(Counted(Count::Frame)) +
        " frame_ms=" + std::to_string(Ms(Span::Frame)) +
        " frame_cost_ms=" + std::to_string(form.Pacing().CostMs()) +
        " message_ms=" + std::to_string(Ms(Span::Message)) + " rects=" + std::to_string(rects_) +
        " pixels=" + std::to_string(pixels_) + " render_ms=" + std::to_string(Ms(Span::Render)) +
        " glyph_ms=" + std::to_string(Ms(Span::Glyphs)) +
        " blit_ms=" + std::to_string(Ms(Span::Blit)) +
        " gdiflush_ms=" + std::to_string(Ms(Span::GdiFlush)) +
        " surfaceflush_ms=" + std::to_string(Ms(Span::SurfaceFlush)) + "\n";
    DWORD written = 0;
    // The whole line goes out in one write.
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()),
              &written, nullptr);
}
