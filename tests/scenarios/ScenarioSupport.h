// Playing the shipped game through input only, as a player would: a replay script drives the
// headless runner and every frame's trace is kept, parsed, for the test to read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "app/Registration.h"
#include "app/ReplayHooks.h"
#include "app/Trace.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Json.h"

namespace scenario {

class Game : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllComponents();
        gametest::resetServices();
        engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{.assetsRoot = PACKITUP_ASSETS, .seed = 7});
        auto error = engine_->loadContent();
        ASSERT_FALSE(error) << error->text;
        engine_->inputQueue().setScreenSize(1080, 1920);
    }
    void TearDown() override { engine_.reset(); }

    // Plays the script; the test fails with the runner's message when a line cannot be played.
    void play(const std::string& script) {
        std::string error;
        auto parsed = engine::ReplayScript::parse(script, error);
        ASSERT_TRUE(parsed) << error;
        engine::ReplayRunner runner(*engine_, gameReplayHooks());
        runner.afterFrame = [this] { frames_.push_back(traceFrame()); };
        ASSERT_TRUE(runner.run(*parsed, error)) << error;
    }
    // The trace of the latest frame, parsed.
    engine::Json last() const {
        engine::JsonError error;
        auto json = engine::parseJson(frames_.empty() ? std::string("{}") : frames_.back(), error);
        return json ? *json : engine::Json();
    }
    // Every log line written since the test began, in order.
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        engine::JsonError error;
        for (const auto& frame : frames_)
            if (auto json = engine::parseJson(frame, error))
                for (const auto& line : json->find("log")->items()) lines.push_back(line.asString());
        return lines;
    }
    GameManager& game() { return GameManager::Istance(); }
    engine::Engine& engine() { return *engine_; }

    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> frames_;
};

}  // namespace scenario
