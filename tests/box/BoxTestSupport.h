// Shared fixture of the box tests: an engine over the box's own fixture scene (a box with its three
// fixed parts, a lid on a hinge, a tray keeping the record, a camera carrying the level origins),
// the core services as at the start of a run, a three-level table, input helpers that play the
// pointer and the first finger, and a recorder for the events the box posts.
#pragma once

#include "BoxRecordAccess.h"
#include "GameTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "box/Box.h"
#include "box/BoxComponents.h"
#include "box/TrayRecord.h"
#include "core/EventSystem.h"
#include "core/GameManager.h"
#include "core/SceneSetup.h"
#include "core/TimerMgr.h"
#include "pieces/PiecesComponents.h"
#include "pieces/TextCube.h"
#include "platform/components/EngineComponents.h"
#include "platform/engine/Engine.h"
#include "platform/world/MeshRenderer.h"

namespace boxtest {

// The flow controller's authored fields under its real type name, without the flow itself.
struct TestSetup : SceneSetup {
    static constexpr const char* kTypeName = "EnterScript";
    using ComponentKinds = engine::Kinds<TestSetup, SceneSetup>;
    static void describe(engine::TypeBuilder<TestSetup>& t) { describeSceneFields(t); }
};

// The tray as far as the box knows it: the record of template numbers.
struct TestTray : TrayRecord {
    static constexpr const char* kTypeName = "TestTray";
    using ComponentKinds = engine::Kinds<TestTray, TrayRecord>;
};


using gametest::near;

struct Posted {
    std::string name;
    Frame::EventData data;
};

// One cell, one-based, as the placement logic counts them.
struct CellAt {
    int column;
    int row;
    int floor;
};

constexpr float kFrame = 1.0f / 60.0f;

// A level of the given grid size; the rest of it does not concern the box.
inline Level sizedLevel(int32_t floors, int32_t columns, int32_t rows) {
    Level level;
    level.floorNum = floors;
    level.columnNum = columns;
    level.rowNum = rows;
    return level;
}
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};

class BoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerEngineComponents();
        registerPiecesComponents();
        registerBoxComponents();
        engine::componentType<TestSetup>();
        engine::componentType<TestTray>();
        engine_ = std::make_unique<engine::Engine>(engine::onDiskConfig(BOX_FIXTURE_ASSETS, 1));

        // Three levels whose sizes differ on every axis, so that a mixed-up axis shows.
        GameManager& game = GameManager::Istance();
        game.levels = {sizedLevel(3, 4, 5), sizedLevel(4, 4, 9), sizedLevel(2, 6, 3)};
        game.whichLevel = 1;
        game.gameState = GameState::select;

        auto error = engine_->loadContent();
        ASSERT_FALSE(error.has_value()) << error->text;
        engine::GameObject* object = scene().find("Box");
        ASSERT_NE(object, nullptr);
        box_ = object->getComponent<Box>();
        ASSERT_NE(box_, nullptr);

        for (const char* name : {"SetCubeReact", "SetCubePos", "CanclePut"})
            Frame::EventSystem::Instance().AddListener(Frame::Listener(
                Frame::EventType::SetCube, [this, name](Frame::EventData data) { posted_.push_back({name, data}); },
                name));
        input().pointerMove(pointer_);
    }
    void TearDown() override {
        engine_.reset();
    }

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }
    engine::InputQueue& input() { return engine_->inputQueue(); }
    Box& box() { return *box_; }
    TrayRecord& tray() { return *scene().find("Cubes")->getComponent<TrayRecord>(); }
    engine::GameObject& held() { return *box().m_CurCube; }

    void frame(float dt = kFrame) { engine_->frame(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    static engine::GameObject* pieceTemplate(const std::string& name) {
        return engine::Resources::load("Prefabs/BoxPieces/" + name);
    }
    // Hands the box a piece as the flow controller's "SetCube" handler does.
    void holdPiece(const std::string& name, int turns = 0, const std::string& model = "") {
        engine::GameObject* tmpl = pieceTemplate(name);
        ASSERT_NE(tmpl, nullptr) << name;
        box().SetCube(tmpl, turns, model);
    }

    // --- the pointer ---
    void press() {
        input().buttonDown();
        frame();
    }
    void drag(float dx, float dy) {
        pointer_ += glm::vec2(dx, dy);
        input().pointerMove(pointer_);
        frame();
    }
    void release() {
        input().buttonUp();
        frame();
    }

    // --- the first finger ---
    void touchDown() {
        input().touchDown(0, pointer_);
        frame();
    }
    void touchMove(float dx, float dy) {
        pointer_ += glm::vec2(dx, dy);
        input().touchMove(0, pointer_);
        frame();
    }
    void touchUp() {
        input().touchUp(0, pointer_);
        frame();
    }
    void touchCancel() {
        input().touchCancel(0);
        frame();
    }

    // The events posted since the last call, delivered as the game manager's tick would.
    std::vector<std::string> dispatch() {
        posted_.clear();
        Frame::EventSystem::Instance().Update();
        std::vector<std::string> names;
        for (const auto& p : posted_) names.push_back(p.name);
        return names;
    }
    const std::vector<Posted>& lastDispatch() const { return posted_; }

    void fill(const std::vector<CellAt>& cells) {
        for (const CellAt& c : cells) ASSERT_TRUE(BoxRecordAccess::setCell(box(), c.column, c.row, c.floor, 1)) << c.column << "," << c.row << "," << c.floor;
    }
    // Every cell holding 1, as one-based (column, row, floor), in grid order.
    std::vector<glm::ivec3> filledCells() const {
        std::vector<glm::ivec3> cells;
        for (size_t f = 0; f < box_->m_Box().size(); ++f)
            for (size_t c = 0; c < box_->m_Box()[f].size(); ++c)
                for (size_t r = 0; r < box_->m_Box()[f][c].size(); ++r)
                    if (box_->m_Box()[f][c][r] == 1) cells.emplace_back(int(c + 1), int(r + 1), int(f + 1));
        return cells;
    }

    static glm::vec4 colourOf(const engine::GameObject& plane) {
        return plane.getComponent<engine::MeshRenderer>()->materials.at(0).color;
    }
    bool parked(size_t k) const { return box_->Planes.at(k)->transform().position() == Box::kParkedPosition; }

    glm::vec2 pointer_{540.0f, 960.0f};

private:
    std::unique_ptr<engine::Engine> engine_;
    Box* box_ = nullptr;
    std::vector<Posted> posted_;
};

}  // namespace boxtest
