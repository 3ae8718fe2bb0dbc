#include "platform/EngineComponents.h"

#include "platform/ComponentType.h"

namespace engine {

void registerEngineComponents() {
    // One line a type: componentType<Camera>(); and so on, with its header included above.
}

}  // namespace engine
