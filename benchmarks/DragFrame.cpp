// packitup-drag-frame ASSETS: the median time of one headless frame of play while a piece is
// dragged over the box, in microseconds, on one line. The same loop as ./bench's frame figure, on
// the standard library's clock alone, so that it builds for the web and runs under node as well
// as natively: ./bench holds the two against each other.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "core/GameManager.h"

namespace {

constexpr int kRounds = 9;
constexpr int kFramesPerRound = 2000;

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

// Microseconds per frame over one round of a new game (a new engine is a new game); negative when
// the game would not get there.
double oneRound(const std::string& assets) {
    std::string error;
    auto script = engine::ReplayScript::parse(kToAHeldPiece, error);
    GameApp app;
    if (!script || app.init({.assets = assets, .seed = 1, .screenWidth = 1080, .screenHeight = 1920, .replay = std::move(script)}))
        return -1;
    while (app.frame(0.0) == GameApp::FrameResult::Ran) {}
    if (GameManager::Istance().gameState != GameState::Set) return -1;
    engine::Engine& engine = app.engine();
    glm::vec2 finger = engine.input().pointerPosition();
    float step = 35.0f;  // a third of a cell's drag: the piece steps now and then, both ways
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 1; frame <= kFramesPerRound; ++frame) {
        if (frame % 12 == 0) step = -step;
        finger.x += step;
        engine.inputQueue().touchMove(0, finger);
        app.frame(0.0);
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kFramesPerRound;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: packitup-drag-frame ASSETS\n");
        return 1;
    }
    std::vector<double> rounds;
    for (int i = 0; i < kRounds; ++i) {
        const double microseconds = oneRound(argv[1]);
        if (microseconds < 0) {
            std::fprintf(stderr, "packitup-drag-frame: no piece is held after the set-up script\n");
            return 1;
        }
        rounds.push_back(microseconds);
    }
    std::nth_element(rounds.begin(), rounds.begin() + kRounds / 2, rounds.end());
    std::printf("%.2f\n", rounds[kRounds / 2]);
    return 0;
}
