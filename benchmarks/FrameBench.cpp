// ./bench: the performance figures beside their budgets. Here, the median time of one headless
// frame of play while a piece is dragged over the box, every component running: at level 1, the
// headline figure, and how it grows from level 3 to a box of 16 x 16 x 16 cells with 100 pieces
// in the tray.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "DraggedPiece.h"

namespace {

constexpr double kFrameBudgetMicroseconds = 20.0;
constexpr double kGrowthBudget = 1.5;  // the big grid's frame over level 3's

void headlessFrameWhileDragging(benchmark::State& state, bench::BenchLevel level) {
    GameApp app;
    bench::DraggedPiece piece;
    if (auto problem = piece.start(app, PACKITUP_ASSETS, engine::diskContentFiles(PACKITUP_ASSETS), level)) {
        state.SkipWithError(problem->c_str());
        return;
    }
    for (auto _ : state) piece.frame(app);
}

void registerFrame(const char* name, bench::BenchLevel level) {
    benchmark::RegisterBenchmark(name, headlessFrameWhileDragging, level)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
}

// Keeps each benchmark's median, by name, once its runs are done.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    // Negative when the benchmark did not run or failed.
    double median(const std::string& name) const {
        auto found = medians_.find(name);
        return found == medians_.end() ? -1.0 : found->second;
    }

private:
    std::map<std::string, double> medians_;
};

void row(const char* figure, const std::string& measured, const char* budget) {
    std::printf("%-60s %12s %12s\n", figure, measured.c_str(), budget);
}

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    registerFrame("headlessFrameWhileDragging", bench::BenchLevel::First);
    registerFrame("headlessFrameWhileDragging/level3", bench::BenchLevel::Third);
    registerFrame("headlessFrameWhileDragging/bigGrid", bench::BenchLevel::BigGrid);
    // The repetitions of the three frames take turns in a random order, so that a machine whose
    // load changes during the run weighs on each of them alike, and on the growth figure's ratio
    // least. Flags given on the command line come after this one and win.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // 0 within budget, 3 over, 1 when a figure could not be had; a failure wins over an overrun.
    int status = 0;
    auto over = [&] {
        if (status == 0) status = 3;
    };
    std::printf("\n%-60s %12s %12s\n", "figure", "measured", "budget");
    const double frame = reporter.median("headlessFrameWhileDragging");
    if (frame < 0) {
        row("one headless frame of play, a piece dragged (median)", "failed", "<= 20 us");
        status = 1;
    } else {
        row("one headless frame of play, a piece dragged (median)", formatted("%9.2f us", frame), "<= 20 us");
        if (frame > kFrameBudgetMicroseconds) over();
    }
    const double third = reporter.median("headlessFrameWhileDragging/level3");
    const double big = reporter.median("headlessFrameWhileDragging/bigGrid");
    const std::string growthBudget = "<= " + formatted("%.1f", kGrowthBudget) + " x";
    if (third <= 0 || big < 0) {
        row("frame on 16x16x16, 100 in tray / level 3", "failed", growthBudget.c_str());
        status = 1;
    } else {
        const std::string figure =
            "frame on 16x16x16, 100 in tray / level 3 (" + formatted("%.2f", big) + " / " + formatted("%.2f", third) + " us)";
        row(figure.c_str(), formatted("%.2f x", big / third), growthBudget.c_str());
        if (big / third > kGrowthBudget) over();
    }
    return status;
}
