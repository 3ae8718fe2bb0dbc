#include "core/SceneSetup.h"

#include "platform/engine/Engine.h"

SceneSetup* SceneSetup::find() {
    engine::GameObject* camera = engine::Engine::current().scene().find("Main Camera");
    return camera ? camera->getComponent<SceneSetup>() : nullptr;
}
