/*
 * Answers a replay's questions about the running game: which screens are open, its state and
 * level, and where on the screen an object lies. A path is first walked to an object, which is
 * then turned into a point, from its rectangle for UI or through the main camera for 3D. A lookup
 * that finds nothing gives an empty result, which passes up to the caller.
 */
#include "app/ReplayHooks.h"

#include <charconv>

#include "core/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/text/TextSplit.h"
#include "platform/ui/Ui.h"
#include "platform/world/Camera.h"
#include "platform/world/Physics.h"

using engine::GameObject;

// The first step is a name looked up in the scene and each later one a child index: "Box/0/2" is
// child 2 of child 0 of "Box". A null object ends the walk and is returned.
GameObject* objectAtReplayPath(engine::Scene& scene, const std::string& path) {
    const std::vector<std::string> steps = engine::splitSegments(path, '/');
    if (steps.empty()) return nullptr;
    GameObject* object = scene.find(steps.front());
    for (size_t at = 1; object && at < steps.size(); ++at) {
        const std::string& step = steps[at];
        int index = -1;
        auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
        // The whole step must be a number: "2x" parses as 2 but leaves end before the x, so the
        // path is refused.
        if (ec != std::errc() || end != step.data() + step.size()) return nullptr;
        object = object->transform().child(index);
    }
    return object;
}

namespace {

std::optional<glm::vec2> uiCentreOf(const GameObject& object) {
    std::optional<engine::Rect> rect = engine::uiScreenRect(object);
    if (!rect) return std::nullopt;
    return glm::vec2(rect->x + rect->width / 2, rect->y + rect->height / 2);
}

// Searches depth first, the object itself before its children, so everything under child 0 is
// tried before child 1.
const engine::BoxCollider* firstCollider(const GameObject& object) {
    if (auto* own = object.getComponent<engine::BoxCollider>()) return own;
    for (int i = 0; i < object.transform().childCount(); ++i)
        if (auto* found = firstCollider(*object.transform().child(i))) return found;
    return nullptr;
}

// A UI object at its rectangle's centre; a 3D object where a tap hits it: the projected centre of
// the first collider in its hierarchy, or its projected position when it has none.
std::optional<glm::vec2> screenPointOf(engine::Engine& engine, const GameObject& object) {
    // The UI rectangle is tried first, so a UI object needs no camera.
    if (auto centre = uiCentreOf(object)) return centre;
    const engine::Camera* camera = engine::Camera::main(engine);
    if (!camera) return std::nullopt;
    glm::vec3 world = object.transform().position();
    if (const engine::BoxCollider* collider = firstCollider(object))
        world = collider->worldCenter();
    return glm::vec2(camera->worldToScreen(world));
}

}  // namespace

namespace {

class GameReplayHooks : public engine::ReplayHooks {
public:
    explicit GameReplayHooks(engine::Engine& engine) : engine_(engine) {}

    bool screenOpen(const std::string& name) const override {
        // A screen that is being destroyed can still be in the list but no longer counts as open.
        for (const auto& screen : engine_.service<GameManager>().openScreens())
            if (screen && !screen->destroying() && screen->name() == name) return true;
        return false;
    }
    std::optional<std::string> state() const override { return engine::enumName(engine_.service<GameManager>().gameState); }
    std::optional<int> level() const override { return int(engine_.service<GameManager>().whichLevel); }
    std::optional<glm::vec2> resolve(const std::string& path) const override { return replayPointOf(engine_, path); }
    // Takes a plain object name, not a path, and gives nothing for an object without a UI
    // rectangle, where resolve would go on to project it.
    std::optional<glm::vec2> uiCentre(const std::string& name) const override {
        GameObject* object = engine_.scene().find(name);
        return object ? uiCentreOf(*object) : std::nullopt;
    }

private:
    // Not owned: the engine must outlive these hooks.
    engine::Engine& engine_;
};

}  // namespace

std::optional<glm::vec2> replayPointOf(engine::Engine& engine, const std::string& path) {
    GameObject* object = objectAtReplayPath(engine.scene(), path);
    return object ? screenPointOf(engine, *object) : std::nullopt;
}

std::unique_ptr<engine::ReplayHooks> gameReplayHooks(engine::Engine& engine) { return std::make_unique<GameReplayHooks>(engine); }
