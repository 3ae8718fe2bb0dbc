/*
 * Registers Box as an engine component type, only when explicitly called.
 */
#include "box/BoxComponents.h"

#include "box/Box.h"

void registerBoxComponents() { engine::componentType<Box>(); }
