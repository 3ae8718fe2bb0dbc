// The game as every front end drives it: init once, then frame(now) from the front end's own loop
// (the desktop's poll and swap, a plain loop in the headless runner, the browser's animation
// frame), then shutdown. A frame plays the replay's next step if there is one, runs the engine's
// frame and writes the trace line; no other part of the game owns a loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/headless/Replay.h"

// Where a frame's time comes from.
enum class FrameClock {
    Fixed,  // 1/60 s a frame, or what the replay's dt says: the same game on every machine
    Wall,   // the time since the previous frame, as the front end's clock measured it
};

struct GameOptions {
    std::string assets = "assets";
    // Where the content is read from: the folder `assets` on disk (engine::diskContentFiles), or
    // the page's cooked archive. The front end chooses, so that the page links no disk or JSON reader.
    std::shared_ptr<const engine::ContentFiles> contentFiles{};
    std::optional<uint32_t> seed{};  // none: seeded from the clock
    // The screen in pixels; 0 when the front end reports it through the input queue itself.
    int screenWidth = 0;
    int screenHeight = 0;
    FrameClock clock = FrameClock::Fixed;
    std::optional<engine::ReplayScript> replay{};  // played from the first frame on
    // Gets every frame's trace line (without the newline); no trace is made without it.
    std::function<void(const std::string& line)> trace{};
    // Runs once the engine exists, before the content is read: where a front end sets up its
    // renderer, so that a GPU that works beside the game's thread builds it while the content loads.
    void (*beforeContent)(engine::Engine& engine) = nullptr;
    // The game's rules that the content is held to before the first frame: gameContentRules
    // (flow/ContentRules.h) in the desktop and headless programs, which read the content from its
    // folder. None: the page, whose content was held to them when it was packed, and a scene
    // that is no game (the runner's own tests).
    engine::ContentCheck contentRules{};
};

class GameApp {
public:
    static constexpr float kFixedFrameTime = 1.0f / 60.0f;
    static constexpr float kLongestFrame = 0.1f;  // seconds; a stall is not allowed to jump the game ahead

    enum class FrameResult {
        Ran,           // a frame ran
        ReplayDone,    // the replay has ended; no frame ran in this call, the next one plays on
        ReplayFailed,  // the replay cannot go on (replayError() says why); no frame ran
    };

    GameApp() = default;
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;
    ~GameApp() { shutdown(); }

    // Registers the component types, makes a new game and reads the content; the content's error
    // when it is malformed (no game then). Its warnings go to stderr, one "content warning:" line each.
    std::optional<engine::ContentError> init(GameOptions options);
    // One frame at the front end's clock reading `now`, in seconds from any origin.
    FrameResult frame(double now);
    // Ends the game; init may start a new one.
    void shutdown();

    // Plays `script` from the next frame on, in place of any replay under way.
    void play(engine::ReplayScript script);
    bool replaying() const { return replay_.has_value(); }
    const std::string& replayError() const { return replayError_; }

    engine::Engine& engine() { return *engine_; }

private:
    float clockFrameTime(double now);

    GameOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    std::optional<engine::ReplayPlayer> replay_;
    std::string replayError_;
    std::optional<double> previousNow_;
};
