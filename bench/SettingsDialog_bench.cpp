// How long the settings dialog takes to come up: the gradient alone, and the whole dialog.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/SaverSettings.h"
#include "app/Variables.h"
#include "dialog/frmSettings.h"
#include "ports/TextStore.h"
#include "settings/Gradient.h"

namespace {

// Times building the gradient alone and constructing a whole settings dialog, so the first can be
// set against the second. The dialog gets default settings and this store, which finds no value
// for a key and reports a commit as done, so no disk access comes in through it. main sets Qt up
// before the benchmarks run, since widgets need a live QApplication.
class NullStore final : public TextStore {
public:
    std::optional<std::string> Read(std::string_view) override { return std::nullopt; }
    void Write(std::string_view, std::string_view) override {}
    Status Commit() override { return Succeeded(); }
    std::string Location() const override { return "memory"; }
};

void BM_MakeGradient(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeGradient());
}
BENCHMARK(BM_MakeGradient);

void BM_OpenSettingsDialog(benchmark::State& state) {
    Variables variables;
    variables.SaverSettings = DefaultSettings();
    NullStore store;
    for (auto _ : state) {
        // Built and destroyed in each iteration, so the destructor is timed too; variables and
        // store must outlive it.
        frmSettings dialog(
            variables, store, [] {}, [](const std::string&) {});
        benchmark::DoNotOptimize(&dialog);
    }
}
BENCHMARK(BM_OpenSettingsDialog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the QApplication, which picks its platform plugin on construction; a
    // platform already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
