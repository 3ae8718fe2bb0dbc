// The engine's own component types, registered so that content may name them.
#pragma once

namespace engine {

void registerEngineComponents();

}  // namespace engine
