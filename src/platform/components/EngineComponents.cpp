#include "platform/components/EngineComponents.h"

#include "platform/motion/Animator.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/objects/ComponentType.h"
#include "platform/ui/Ui.h"
#include "platform/world/Camera.h"
#include "platform/world/MeshRenderer.h"
#include "platform/world/Physics.h"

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
