// Shared fixture of the core tests: an engine over the fixture assets, the three services in the
// state of a fresh run, and a screen root to hang screens on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/EventSystem.h"
#include "core/GameManager.h"
#include "core/TimerMgr.h"
#include "platform/engine/Engine.h"

namespace coretest {

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { newGame(); }
    // Callbacks registered by a test point at its locals: they go with the engine, before the
    // test's frame does.
    void TearDown() override { engine_.reset(); }

    // A new engine, and with it a new game: the state holder, the bus and the timers start afresh.
    void newGame() {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(engine::onDiskConfig(CORE_FIXTURE_ASSETS, 1));
    }

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }

    // A screen root plus the level table, handed to the game manager as the flow controller does.
    engine::GameObject& initWithLevels(std::vector<Level> levels) {
        engine::GameObject& root = scene().createObject("Canvas");
        GameManager::Istance().Init(&scene().createObject("Box"), &scene().createObject("ZeroPos"), &root,
                                    std::move(levels));
        return root;
    }

    // Names of the root's children, in order.
    static std::vector<std::string> childNames(const engine::GameObject& parent) {
        std::vector<std::string> names;
        for (int i = 0; i < parent.transform().childCount(); ++i)
            names.push_back(parent.transform().child(i)->name());
        return names;
    }

private:
    std::unique_ptr<engine::Engine> engine_;
};

inline Level levelWithThreshold(float threshold) {
    Level level;
    level.clearancecondition = threshold;
    return level;
}

}  // namespace coretest
