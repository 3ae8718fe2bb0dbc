// Shared fixture of the tray tests: an engine over the tray's own fixture scene (a camera looking
// at the row, a box, a table with a trash can on it, a girlfriend with an animator, the put-back
// bound to every press), a stand-in for the level flow that refreshes the state, runs the tick and
// hands picks to the box as the real one does, a captured log, and input helpers that play the
// pointer and the first finger at pixels taken from the camera.
#pragma once

#include "BoxRecordAccess.h"
#include "GameTestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "box/Box.h"
#include "box/BoxComponents.h"
#include "core/EventSystem.h"
#include "core/GameManager.h"
#include "core/SceneSetup.h"
#include "core/TimerMgr.h"
#include "pieces/PiecesComponents.h"
#include "pieces/SlectCube.h"
#include "platform/components/EngineComponents.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/motion/Animator.h"
#include "platform/world/Camera.h"
#include "platform/world/MeshRenderer.h"
#include "platform/world/Physics.h"
#include "tray/SlectCubes.h"
#include "tray/TrayComponents.h"

namespace traytest {

struct Handled {
    std::string name;
    Frame::EventData data;
};

// The level flow as far as the tray meets it, under its real type name on "Main Camera": each frame
// it sets the state from whether the box holds a piece and runs the game manager's tick; its
// handlers give a picked piece to the box and cancel it in the box and then in the tray.
struct TestFlow : SceneSetup {
    using ComponentKinds = engine::Kinds<TestFlow, SceneSetup>;
    static constexpr const char* kTypeName = "EnterScript";
    static void describe(engine::TypeBuilder<TestFlow>& t) { describeSceneFields(t); }

    std::vector<Handled> handled;  // every event its handlers received, in order

    void awake() override {
        const engine::Ref<TestFlow> self(this);
        for (const char* name : {"SetCube", "CanclePut", "SetCubeReact"})
            Frame::EventSystem::Instance().AddListener(Frame::Listener(
                Frame::EventType::SetCube,
                [self, name](Frame::EventData data) {
                    if (TestFlow* flow = self.get()) flow->handle(name, std::move(data));
                },
                name));
    }
    void update() override {
        GameManager& game = GameManager::Istance();
        if (game.gameState != GameState::Dontoperate) game.gameState = box().m_cube ? GameState::Set : GameState::select;
        game.Update();
    }
    Box& box() const { return *theBox->getComponent<Box>(); }

private:
    void handle(const std::string& name, Frame::EventData data) {
        handled.push_back({name, data});
        if (name == "SetCube" && data.Num >= 0 && size_t(data.Num) < Cube.size())
            box().SetCube(Cube[size_t(data.Num)].get(), data.Num2, data.str);
        if (name == "CanclePut") {
            box().CancelPut();
            Cubes->getComponent<SlectCubes>()->CancelPut();
        }
    }
};


using gametest::near;

constexpr float kFrame = 1.0f / 60.0f;

// A level of a 3-floor, 4-column, 6-row box stocked with these tray templates, favouring `favoured`.
inline Level levelOf(std::vector<CubeInfo> pieces, Cubeclass favoured = Cubeclass::Beach) {
    Level level;
    level.floorNum = 3;
    level.columnNum = 4;
    level.rowNum = 6;
    level.haveWhichCubes = std::move(pieces);
    level.clearancecondition = 1.0f;
    level.LevelClass = favoured;
    return level;
}

// Templates 1, 2 and 3: footprints 2, 3 and 1 cells long, the third with no prop model.
inline std::vector<CubeInfo> threePieces() {
    return {{1, Cubeclass::General}, {2, Cubeclass::Beach}, {3, Cubeclass::Work}};
}

// Where a world point shows on the screen, in pixels.
inline glm::vec2 screenOf(glm::vec3 world) { return glm::vec2(engine::Camera::main()->worldToScreen(world)); }
// The centre of a piece's collision shape on the screen (a tray piece's "Shape", a box piece's
// "Cell"): where a tap hits it.
inline glm::vec2 screenOf(engine::GameObject& p) {
    engine::GameObject* shape = p.findInHierarchy("Shape");
    if (!shape) shape = p.findInHierarchy("Cell");
    return screenOf(shape->getComponent<engine::BoxCollider>()->worldCenter());
}

class TrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerEngineComponents();
        registerPiecesComponents();
        registerBoxComponents();
        registerTrayComponents();
        engine::componentType<TestFlow>();
        engine_ = std::make_unique<engine::Engine>(engine::onDiskConfig(TRAY_FIXTURE_ASSETS, 1));
        engine::Log::setSink([this](const std::string& line) { log_.push_back(line); });

        GameManager& game = GameManager::Istance();
        game.levels = {levelOf(threePieces())};
        game.whichLevel = 1;
        game.gameState = GameState::select;

        auto error = engine_->loadContent();
        ASSERT_FALSE(error.has_value()) << error->text;
        tray_ = scene().find("Cubes")->getComponent<SlectCubes>();
        flow_ = scene().find("Main Camera")->getComponent<TestFlow>();
        ASSERT_NE(tray_, nullptr);
        ASSERT_NE(flow_, nullptr);
        pointer_ = glm::vec2(540.0f, 100.0f);
        input().pointerMove(pointer_);
    }
    void TearDown() override {
        engine_.reset();
        engine::Log::setSink({});
    }

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }
    engine::InputQueue& input() { return engine_->inputQueue(); }
    SlectCubes& tray() { return *tray_; }
    TestFlow& flow() { return *flow_; }
    Box& box() { return flow_->box(); }
    GameManager& game() { return GameManager::Istance(); }

    void frame(float dt = kFrame) { engine_->frame(dt); }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) frame(dt);
    }

    // The first frame (everything starts), the tray stocked for the level as play begins, and
    // one more frame in which the pieces choose their models.
    void startPlay(std::vector<CubeInfo> pieces = threePieces(), Cubeclass favoured = Cubeclass::Beach) {
        game().levels = {levelOf(std::move(pieces), favoured)};
        frame();
        tray().ReStart();
        frame();
    }

    engine::GameObject& piece(size_t i) { return *tray().cubes().at(i); }
    static SlectCube& shapeOf(engine::GameObject& p) { return *p.getComponent<SlectCube>(); }
    static glm::vec3 pivotOf(engine::GameObject& p) { return shapeOf(p).RadiusPoint->transform().position(); }

    // --- the pointer ---
    void moveTo(glm::vec2 to) {
        pointer_ = to;
        input().pointerMove(pointer_);
    }
    void press() {
        input().buttonDown();
        frame();
    }
    void pressAt(glm::vec2 at) {
        moveTo(at);
        frame();
        press();
    }
    void drag(glm::vec2 by, float dt = kFrame) {
        moveTo(pointer_ + by);
        frame(dt);
    }
    void release(float dt = kFrame) {
        input().buttonUp();
        frame(dt);
    }

    // --- the first finger ---
    void touchDown(glm::vec2 at) {
        pointer_ = at;
        input().touchDown(0, pointer_);
        frame();
    }
    void touchMove(glm::vec2 by, float dt = kFrame) {
        pointer_ += by;
        input().touchMove(0, pointer_);
        frame(dt);
    }
    void touchHold(float dt = kFrame) { frame(dt); }
    void touchUp(glm::vec2 by = glm::vec2(0.0f), float dt = kFrame) {
        pointer_ += by;
        input().touchUp(0, pointer_);
        frame(dt);
    }

    // Names of the events the flow's handlers received, in order; `from` skips the earlier ones.
    std::vector<std::string> handledNames(size_t from = 0) const {
        std::vector<std::string> names;
        for (size_t i = from; i < flow_->handled.size(); ++i) names.push_back(flow_->handled[i].name);
        return names;
    }
    const std::vector<std::string>& log() const { return log_; }
    std::vector<std::string> girlTriggers() {
        std::vector<std::string> triggers;
        for (const auto& line : scene().find("GirdFriend")->getComponent<engine::Animator>()->history())
            if (line.starts_with("trigger ")) triggers.push_back(line.substr(8));
        return triggers;
    }

    glm::vec2 pointer_{540.0f, 100.0f};

private:
    std::unique_ptr<engine::Engine> engine_;
    SlectCubes* tray_ = nullptr;
    TestFlow* flow_ = nullptr;
    std::vector<std::string> log_;
};

}  // namespace traytest
