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
    // One line a type, its header included above; content may name only what is listed here.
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
