/*
 * Makes EnterScript known to the engine through one template call.
 */
#include "flow/FlowComponents.h"

#include "flow/EnterScript.h"

void registerFlowComponents() { engine::componentType<EnterScript>(); }
