#include "app/ReplayHooks.h"

#include <charconv>

#include "core/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/text/TextSplit.h"
#include "platform/ui/Ui.h"
#include "platform/world/Camera.h"
#include "platform/world/Physics.h"

using engine::GameObject;

GameObject* objectAtReplayPath(const std::string& path) {
    const std::vector<std::string> steps = engine::splitSegments(path, '/');
    if (steps.empty()) return nullptr;
    GameObject* object = engine::Engine::current().scene().find(steps.front());
    for (size_t at = 1; object && at < steps.size(); ++at) {
        const std::string& step = steps[at];
        int index = -1;
        auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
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

const engine::BoxCollider* firstCollider(const GameObject& object) {
    if (auto* own = object.getComponent<engine::BoxCollider>()) return own;
    for (int i = 0; i < object.transform().childCount(); ++i)
        if (auto* found = firstCollider(*object.transform().child(i))) return found;
    return nullptr;
}

// A UI object at its rectangle's centre; a 3D object where a tap hits it: the projected centre of
// the first collider in its hierarchy, or its projected position when it has none.
std::optional<glm::vec2> screenPointOf(const GameObject& object) {
    if (auto centre = uiCentreOf(object)) return centre;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    glm::vec3 world = object.transform().position();
    if (const engine::BoxCollider* collider = firstCollider(object))
        world = collider->worldCenter();
    return glm::vec2(camera->worldToScreen(world));
}

}  // namespace

engine::ReplayHooks gameReplayHooks() {
    engine::ReplayHooks hooks;
    hooks.screenOpen = [](const std::string& name) {
        for (const auto& screen : GameManager::Istance().openScreens())
            if (screen && !screen->destroying() && screen->name() == name) return true;
        return false;
    };
    hooks.state = [] { return std::string(engine::enumName(GameManager::Istance().gameState)); };
    hooks.level = [] { return int(GameManager::Istance().whichLevel); };
    hooks.resolve = [](const std::string& path) -> std::optional<glm::vec2> {
        GameObject* object = objectAtReplayPath(path);
        return object ? screenPointOf(*object) : std::nullopt;
    };
    hooks.uiCentre = [](const std::string& name) -> std::optional<glm::vec2> {
        GameObject* object = engine::Engine::current().scene().find(name);
        return object ? uiCentreOf(*object) : std::nullopt;
    };
    return hooks;
}
