// Playing the shipped game through input only, as a player would: a replay script drives the
// game app frame by frame and every frame's trace is kept, parsed, for the test to read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "PlayerBot.h"
#include "app/GameApp.h"
#include "app/ReplayHooks.h"
#include "app/Trace.h"
#include "core/GameManager.h"
#include "platform/content/ContentFiles.h"
#include "platform/engine/Engine.h"
#include "platform/text/Json.h"
#include "platform/world/Camera.h"
#include "platform/world/Physics.h"

namespace scenario {

class Game : public ::testing::Test {
protected:
    void SetUp() override {
        auto error = app_.init({.assets = PACKITUP_ASSETS, .contentFiles = engine::diskContentFiles(PACKITUP_ASSETS), .seed = 7, .screenWidth = 1080, .screenHeight = 1920,
                                .trace = [this](const std::string& line) {
                                    frames_.push_back(line);
                                    if (frames_.size() > keptFrames_) frames_.erase(frames_.begin());
                                }});
        ASSERT_FALSE(error) << error->text;
    }
    void TearDown() override {
        recordPlayed();
        app_.shutdown();
    }

    // Plays the script; the test fails with the player's message when a line cannot be played.
    void play(const std::string& script) {
        played_ += script + "\n";
        std::string error;
        auto parsed = engine::ReplayScript::parse(script, error);
        ASSERT_TRUE(parsed) << error;
        ASSERT_EQ(playThrough(std::move(*parsed)), GameApp::FrameResult::ReplayDone) << app_.replayError();
    }
    // Frames until the script has ended or failed; `afterFrame` runs after each of them.
    GameApp::FrameResult playThrough(engine::ReplayScript script, const std::function<void()>& afterFrame = {}) {
        app_.play(std::move(script));
        GameApp::FrameResult result;
        while ((result = app_.frame(0.0)) == GameApp::FrameResult::Ran)
            if (afterFrame) afterFrame();
        return result;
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
    // Scrolls the tray, as a finger dragging along the bottom of the screen would, until the tray
    // piece at `trayIndex` stands well inside the screen; false when it cannot be brought there.
    bool bringIntoView(int trayIndex, const char* verb = "touch") {
        auto pieceX = [&] { return gameReplayHooks(engine::Engine::current())->resolve("Cubes/" + std::to_string(trayIndex)).value_or(glm::vec2(-1e9f)).x; };
        auto inView = [&] { return pieceX() > 160.0f && pieceX() < 920.0f; };
        if (inView()) return true;
        float step = pieceX() > 540.0f ? -3.0f : 3.0f;  // the row follows the finger
        float x = 540.0f, y = 250.0f;                      // above the cancel zone, in the bottom quarter
        auto at = [&] { return std::to_string(x) + " " + std::to_string(y); };
        play(std::string(verb) + " down " + at());
        x += step > 0 ? 120.0f : -120.0f;  // past the drag threshold
        play(std::string(verb) + " move " + at());
        float lastX = pieceX();
        for (int frame = 0; frame < 600 && !inView(); ++frame) {
            x += step;
            play(std::string(verb) + " move " + at());
            if (frame == 5 && (pieceX() - lastX) * (step > 0 ? 1.0f : -1.0f) < 0.0f) step = -step;  // it went the other way
        }
        play(std::string(verb) + " up " + at() + "\nwait 40");  // and let the glide run out
        return inView() || (pieceX() > 0.0f && pieceX() < 1080.0f);
    }
    // Packs what the bot finds, by `hand`, until the next-level screen opens (40 pieces at most);
    // the test fails where no piece fits any more or the level is not passed.
    void packUntilTheNextLevel(PlayerBot::Hand hand = PlayerBot::Hand::Touch) {
        for (int moves = 0; moves < 40 && !gameReplayHooks(engine::Engine::current())->screenOpen("Pel_NextLevel(Clone)"); ++moves) {
            std::optional<PackMove> move = PlayerBot::bestMove();
            ASSERT_TRUE(move) << "no piece fits any more at level " << game().whichLevel << ", fill " << game().nowHowMuchFull;
            ASSERT_TRUE(bringIntoView(move->trayIndex, hand == PlayerBot::Hand::Touch ? "touch" : "mouse"));
            play(PlayerBot::linesFor(*move, hand));
        }
        ASSERT_TRUE(gameReplayHooks(engine::Engine::current())->screenOpen("Pel_NextLevel(Clone)"))
            << "level " << game().whichLevel << " not passed; fill " << game().nowHowMuchFull << "\n"
            << (frames_.empty() ? "" : frames_.back());
    }
    GameManager& game() { return GameManager::Istance(); }
    engine::Engine& engine() { return app_.engine(); }

    // With PACKITUP_RECORD_REPLAYS=DIR, every test leaves what it played as DIR/<Suite>.<Test>.replay:
    // scripts/golden-traces keeps those as the scenario replays whose traces must not change.
    void recordPlayed() const {
        const char* folder = std::getenv("PACKITUP_RECORD_REPLAYS");
        if (!folder || played_.empty()) return;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        std::replace(name.begin(), name.end(), '/', '-');
        std::ofstream(std::filesystem::path(folder) / (name + ".replay")) << played_;
    }

    // Where the corners of a piece's hit box show, in screen pixels.
    static std::vector<glm::vec2> cornersOnScreen(const engine::GameObject& piece) {
        std::vector<glm::vec2> corners;
        const engine::Camera& camera = *engine::Camera::main();
        for (int i = 0; i < piece.transform().childCount(); ++i) {
            auto* collider = piece.transform().child(i)->getComponent<engine::BoxCollider>();
            if (!collider) continue;
            for (int corner = 0; corner < 8; ++corner) {
                glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
                glm::vec3 world = collider->transform().transformPoint(collider->center + sign * collider->size * 0.5f);
                corners.push_back(glm::vec2(camera.worldToScreen(world)));
            }
        }
        return corners;
    }

    GameApp app_;
    // The trace of every frame, or of the latest keptFrames_ of them: a soak of millions of frames
    // keeps one, so that its memory stays the game's own.
    std::vector<std::string> frames_;
    size_t keptFrames_ = SIZE_MAX;
    std::string played_;  // every line played so far: the test as a replay file
};

}  // namespace scenario
