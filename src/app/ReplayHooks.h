// What the replay player needs to know of the game: open screens, the state, the level, and
// where an @PATH target or a UI object is on screen this frame.
#pragma once

#include <memory>

#include "platform/headless/Replay.h"
#include "platform/objects/GameObject.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

// Where @PATH points on screen this frame in `engine`'s game, or nothing when it names no object:
// what the hooks' resolve answers.
std::optional<glm::vec2> replayPointOf(engine::Engine& engine, const std::string& path);

// The hooks into `engine`'s game, which must outlive them.
std::unique_ptr<engine::ReplayHooks> gameReplayHooks(engine::Engine& engine);

// The object that "Name/0/2" names: the first active object called Name, then child 0, then its
// child 2. Nothing when any step is missing.
engine::GameObject* objectAtReplayPath(engine::Scene& scene, const std::string& path);
