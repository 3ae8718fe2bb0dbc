/*
 * Hands the tray's component types to the engine, one call for each; a new type needs its own.
 */
#include "tray/TrayComponents.h"

#include "platform/objects/ComponentType.h"
#include "tray/SlectCubes.h"
#include "tray/Trash_Can.h"
#include "tray/TrayBindings.h"

void registerTrayComponents() {
    engine::componentType<SlectCubes>();
    engine::componentType<Trash_Can>();
    engine::componentType<PressTrigger>();
    engine::componentType<RadiusCall>();
}
