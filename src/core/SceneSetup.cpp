/*
 * Finds the scene's authored setup through its camera object, tolerating a missing camera.
 */
#include "core/SceneSetup.h"

#include "platform/objects/Scene.h"

SceneSetup* SceneSetup::find(engine::Scene& scene) {
    engine::GameObject* camera = scene.find("Main Camera");
    return camera ? camera->getComponent<SceneSetup>() : nullptr;
}
