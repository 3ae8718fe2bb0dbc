// What ./bench's frame figures share: a new game brought to a piece held over the box under a
// finger, and the finger's move in each frame after that. Header only, so that the frame built
// for node needs no other source.
#pragma once

#include <optional>
#include <string>

#include "app/GameApp.h"
#include "box/Box.h"
#include "core/GameManager.h"
#include "platform/content/ContentFiles.h"
#include "platform/engine/Engine.h"

namespace bench {

// Which box the piece is held over.
enum class BenchLevel {
    First,    // level 1 as it ships: the headline frame
    Third,    // level 3 as it ships
    BigGrid,  // level 3 with a 16 x 16 x 16 grid and 100 pieces in the tray, made here: no shipped level
};

inline constexpr int kBigGridSide = 16;
inline constexpr int kBigTrayPieces = 100;

// From the start of a level to a piece held over the box under a finger that keeps moving.
inline constexpr const char* kToAHeldPiece = R"(
waitfor screen Btn_GameStart(Clone)
click Btn_GameStart(Clone)
waitfor state select
wait 60
touch down @Cubes/0
touch move @Cubes/0+0,40
touch move @Cubes/0+0,300
touch move @Cubes/0+0,420
)";

// Level 3 grown: its grid 16 cells a side, its tray 100 pieces, level 3's own repeated in order.
// No player could fill it; a frame of play does not care.
inline Level bigGridLevel(const Level& third) {
    Level big = third;
    big.floorNum = big.columnNum = big.rowNum = kBigGridSide;
    big.haveWhichCubes.clear();
    for (int i = 0; i < kBigTrayPieces; ++i) big.haveWhichCubes.push_back(third.haveWhichCubes[size_t(i) % third.haveWhichCubes.size()]);
    return big;
}

// The game's level table is read when the first frame builds the level, so it is changed here,
// after the content is loaded and before that frame. Starting at level 3 builds it as the end of
// level 2 does: the same level scene, grid origin, tray and talk.
inline std::optional<std::string> chooseLevel(BenchLevel level) {
    if (level == BenchLevel::First) return std::nullopt;
    GameManager& game = GameManager::Istance();
    if (game.levels.size() < 3) return "the content has no level 3";
    game.whichLevel = 3;
    if (level == BenchLevel::BigGrid) game.levels[2] = bigGridLevel(game.levels[2]);
    return std::nullopt;
}

class DraggedPiece {
public:
    // A new game in `app` (a new engine is a new game) at `level`, its content read from `files`
    // (named below `assets`), played to a piece held over the box; what went wrong, else nothing.
    std::optional<std::string> start(GameApp& app, const std::string& assets, std::shared_ptr<const engine::ContentFiles> files,
                                     BenchLevel level) {
        std::string error;
        auto script = engine::ReplayScript::parse(kToAHeldPiece, error);
        if (!script) return error;
        if (auto contentError = app.init({.assets = assets, .contentFiles = std::move(files), .seed = 1, .screenWidth = 1080, .screenHeight = 1920,
                                          .replay = std::move(script)}))
            return contentError->text;
        if (auto problem = chooseLevel(level)) return problem;
        GameApp::FrameResult result;
        while ((result = app.frame(0.0)) == GameApp::FrameResult::Ran) {}
        if (result == GameApp::FrameResult::ReplayFailed) return app.replayError();
        if (GameManager::Istance().gameState != GameState::Set) return "no piece is held after the set-up script";
        if (auto problem = checkTheBox(level)) return problem;
        finger_ = app.engine().input().pointerPosition();
        return std::nullopt;
    }

    // One frame of play: the finger moves a third of a cell's drag, so that the piece steps now
    // and then, and turns back every 12 frames.
    void frame(GameApp& app) {
        if (++frames_ % 12 == 0) step_ = -step_;
        finger_.x += step_;
        app.engine().inputQueue().touchMove(0, finger_);
        app.frame(0.0);
    }

private:
    // The figures mean nothing unless the piece is held over the box they are named after.
    static std::optional<std::string> checkTheBox(BenchLevel level) {
        const int wantedLevel = level == BenchLevel::First ? 1 : 3;
        const int wantedSide = level == BenchLevel::BigGrid ? kBigGridSide : -1;
        const engine::GameObject* object = engine::Engine::current().scene().find("Box");
        const Box* box = object ? object->getComponent<Box>() : nullptr;
        if (GameManager::Istance().whichLevel != wantedLevel || !box || !box->gridReady())
            return "the piece is not held over level " + std::to_string(wantedLevel) + "'s box";
        if (wantedSide > 0 && (box->floorNum != wantedSide || box->columnNum != wantedSide || box->rowNum != wantedSide))
            return "the box is not " + std::to_string(wantedSide) + " cells a side";
        return std::nullopt;
    }

    glm::vec2 finger_{0.0f};
    float step_ = 35.0f;
    int frames_ = 0;
};

}  // namespace bench
