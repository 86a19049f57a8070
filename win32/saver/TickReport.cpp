// The benchmark's tick report.
#include "win32/saver/TickReport.h"

#include <cwchar>
#include <string>

#include "saver/SaverForm.h"

namespace {

constexpr double kMsPerSecond = 1000.0;
constexpr int kOnce = 0;

}  // namespace

// Only the reference to the clock is stored here, because the loop that serves as clock is still
// under construction.
TickReport::TickReport(const SaverLoop& clock, bool counting)
    : clock_(clock), counting_(counting) {}

void TickReport::Start() {
    if (!counting_) return;
    startMs_ = clock_.MonotonicMs();
    wchar_t seconds[16] = {};
    if (GetEnvironmentVariableW(L"GLIMTUCK_BENCH_SECONDS", seconds, 16) > 0) {
        due_.emplace();
        due_->Start(static_cast<int>(std::wcstol(seconds, nullptr, 10) * kMsPerSecond), kOnce);
    }
}

void TickReport::Report(const SaverForm& form, bool highResolution) const {
    if (!counting_) return;
    const double seconds = (clock_.MonotonicMs() - startMs_) / kMsPerSecond;
    const auto ticks = static_cast<long long>(form.TickCount());
    const std::string line =
        "glimtuck-bench ticks=" + std::to_string(ticks) + " seconds=" + std::to_string(seconds) +
        " ticks_per_second=" + std::to_string(static_cast<double>(ticks) / seconds) +
        " high_resolution=" + std::to_string(highResolution) +
        " frame_cost_ms=" + std::to_string(form.Pacing().CostMs()) + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()),
              &written, nullptr);
}
