#include "platform/EngineComponents.h"

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/ComponentType.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/Ui.h"

namespace engine {

void registerEngineComponents() {
    // One line a type: componentType<Camera>(); and so on, with its header included above.
    componentType<Camera>();
    componentType<BoxCollider>();
    componentType<Canvas>();
    componentType<RectTransform>();
    componentType<Image>();
    componentType<Text>();
    componentType<RichText>();
    componentType<Slider>();
    componentType<Button>();
    componentType<MeshRenderer>();
    componentType<Animator>();
    componentType<ParticleSystem>();
}

}  // namespace engine
