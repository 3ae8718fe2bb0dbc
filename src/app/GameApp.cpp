/*
 * Holds one engine from init to shutdown and steps it once per frame call. init builds the engine,
 * loads its content and starts a replay last; frame picks the time step, lets a replay fill the
 * input queue, runs the engine and then hands out the trace.
 */
#include "app/GameApp.h"

#include <algorithm>
#include <cstdio>

#include "app/Registration.h"
#include "app/ReplayHooks.h"
#include "app/Trace.h"
#include "core/GameSounds.h"
#include "platform/sound/Audio.h"

std::optional<engine::ContentError> GameApp::init(GameOptions options) {
    shutdown();
    options_ = std::move(options);
    registerAllComponents();
    engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{.assetsRoot = options_.assets, .contentFiles = options_.contentFiles, .seed = options_.seed});
    if (options_.beforeContent) options_.beforeContent(*engine_);
    if (auto error = engine_->loadContent(options_.contentRules)) {
        // After a content error there is no engine, so neither frame nor engine() may be called
        // until an init succeeds.
        engine_.reset();
        return error;
    }
    // Content that plays as the game defines it, but not as its author may think: said before the
    // first frame, where a content error would have been.
    for (const engine::ContentError& warning : engine_->resources().warnings())
        std::fputs(("content warning: " + warning.text + "\n").c_str(), stderr);
    defineGameSounds(engine_->service<engine::Audio>());
    if (options_.screenWidth > 0 && options_.screenHeight > 0)
        engine_->inputQueue().setScreenSize(options_.screenWidth, options_.screenHeight);
    if (options_.replay) play(std::move(*options_.replay));
    options_.replay.reset();
    return std::nullopt;
}

void GameApp::shutdown() {
    // The replay goes before the engine because its hooks hold a reference to it.
    replay_.reset();
    engine_.reset();
    previousNow_.reset();
}

void GameApp::play(engine::ReplayScript script) {
    replay_.emplace(std::move(script), gameReplayHooks(*engine_));
    replayError_.clear();
}

// The first frame has no previous one to measure from: it runs at the fixed frame time.
float GameApp::clockFrameTime(double now) {
    const float measured = previousNow_ ? float(now - *previousNow_) : kFixedFrameTime;
    previousNow_ = now;
    // A clock that steps back gives 0, and a 2 s stall gives 0.1 s; the other 1.9 s are dropped,
    // since previousNow_ already holds the new reading.
    return std::clamp(measured, 0.0f, kLongestFrame);
}

GameApp::FrameResult GameApp::frame(double now) {
    // The wall clock is read even when a replay's own frame time replaces dt below, so
    // previousNow_ stays current.
    float dt = options_.clock == FrameClock::Wall ? clockFrameTime(now) : kFixedFrameTime;
    if (replay_) {
        switch (replay_->next(engine_->inputQueue())) {
            case engine::ReplayPlayer::State::Running: dt = replay_->frameTime(); break;
            case engine::ReplayPlayer::State::Done: replay_.reset(); return FrameResult::ReplayDone;
            case engine::ReplayPlayer::State::Failed:
                // Copied before the reset destroys the player that reports it.
                replayError_ = replay_->error();
                replay_.reset();
                return FrameResult::ReplayFailed;
        }
    }
    engine_->frame(dt);
    if (options_.trace) options_.trace(traceFrame(*engine_));
    return FrameResult::Ran;
}
