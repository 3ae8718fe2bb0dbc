// Small look-ups the tray's files share: the current level, the pointer as the tray
// keeps it, and a ray from the main camera through the pointer. Internal to the tray.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "core/GameManager.h"
#include "platform/engine/Input.h"
#include "platform/world/Camera.h"
#include "platform/world/Physics.h"

namespace tray {

// The current level, levels[whichLevel - 1]; nullptr when the number names no level.
inline const Level* currentLevel() { return GameManager::Istance().CurrentLevel(); }

// The pointer position in pixels, with z 0, as the tray stores it.
inline glm::vec3 pointer3() { return glm::vec3(engine::Input::pointerPosition(), 0.0f); }

// The nearest collision shape on the layers of `mask` under the screen point `pixel`, as the main
// camera sees it; none without a camera.
inline std::optional<engine::RaycastHit> rayThrough(glm::vec2 pixel, uint32_t mask, float maxDistance) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    return engine::Physics::raycast(camera->screenPointToRay(pixel), maxDistance, mask);
}

// The same under the pointer.
inline std::optional<engine::RaycastHit> rayThroughPointer(uint32_t mask, float maxDistance) {
    return rayThrough(engine::Input::pointerPosition(), mask, maxDistance);
}

}  // namespace tray
