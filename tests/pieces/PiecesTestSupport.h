// Shared fixture of the pieces tests: an engine over the pieces' own fixture content (checked
// whole before each test), the core services in the state of a fresh run, and small helpers.
#pragma once

#include "GameTestSupport.h"

#include <cmath>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "core/EventSystem.h"
#include "core/GameManager.h"
#include "core/TimerMgr.h"
#include "pieces/PiecesComponents.h"
#include "platform/engine/Engine.h"

namespace piecestest {


using gametest::near;

// The same orientation (a quaternion and its negation turn alike).
inline ::testing::AssertionResult sameTurn(const glm::quat& actual, const glm::quat& expected) {
    if (std::abs(glm::dot(actual, expected)) > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "orientations differ (|dot| = " << std::abs(glm::dot(actual, expected))
                                         << ")";
}

class PiecesTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerPiecesComponents();
        engine_ = std::make_unique<engine::Engine>(
            engine::onDiskConfig(PIECES_FIXTURE_ASSETS, 1));
        // Every fixture file must be well-formed content: a malformed model would otherwise
        // read as a missing one and hide behind the fallbacks.
        auto error = engine_->loadContent();
        ASSERT_FALSE(error.has_value()) << error->text;
    }
    void TearDown() override {
        engine_.reset();
    }

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }

    static engine::GameObject* propTemplate(const std::string& path) {
        return engine::Resources::load("Prefabs/PropModel/" + path);
    }

private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace piecestest
