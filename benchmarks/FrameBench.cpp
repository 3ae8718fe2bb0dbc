// ./bench: the performance figures beside their budgets. For now one figure: the median time of
// one headless frame of play while a piece is dragged over the box, every component running.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/GameApp.h"
#include "core/GameManager.h"

namespace {

constexpr double kFrameBudgetMicroseconds = 20.0;

// From the start of level 1 to a piece held over the box under a finger that keeps moving.
constexpr const char* kToAHeldPiece = R"(
waitfor screen Btn_GameStart(Clone)
click Btn_GameStart(Clone)
waitfor state select
wait 60
touch down @Cubes/0
touch move @Cubes/0+0,40
touch move @Cubes/0+0,300
touch move @Cubes/0+0,420
)";

void headlessFrameWhileDragging(benchmark::State& state) {
    // Every repetition plays a new game from its start: a new engine is a new game.
    std::string error;
    auto script = engine::ReplayScript::parse(kToAHeldPiece, error);
    if (!script) {
        state.SkipWithError(error.c_str());
        return;
    }
    GameApp app;
    if (auto contentError = app.init({.assets = PACKITUP_ASSETS, .seed = 1, .screenWidth = 1080, .screenHeight = 1920,
                                      .replay = std::move(script)})) {
        state.SkipWithError(contentError->text.c_str());
        return;
    }
    GameApp::FrameResult result;
    while ((result = app.frame(0.0)) == GameApp::FrameResult::Ran) {}
    if (result == GameApp::FrameResult::ReplayFailed) {
        state.SkipWithError(app.replayError().c_str());
        return;
    }
    if (GameManager::Istance().gameState != GameState::Set) {
        state.SkipWithError("no piece is held after the set-up script");
        return;
    }
    engine::Engine& engine = app.engine();
    glm::vec2 finger = engine.input().pointerPosition();
    float step = 35.0f;  // a third of a cell's drag: the piece steps now and then, both ways
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 12 == 0) step = -step;
        finger.x += step;
        engine.inputQueue().touchMove(0, finger);
        app.frame(0.0);
    }
}
BENCHMARK(headlessFrameWhileDragging)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Prints the median beside its budget once the runs are done.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") median_ = run.GetAdjustedRealTime();
    }
    double median() const { return median_; }

private:
    double median_ = -1.0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n%-60s %12s %12s\n", "figure", "measured", "budget");
    if (reporter.median() < 0) {
        std::printf("%-60s %12s %12s\n", "one headless frame of play, a piece dragged (median)", "failed", "<= 20 us");
        return 1;
    }
    std::printf("%-60s %9.2f us %12s\n", "one headless frame of play, a piece dragged (median)", reporter.median(), "<= 20 us");
    return reporter.median() <= kFrameBudgetMicroseconds ? 0 : 3;
}
