#include "app/Registration.h"

#include "box/BoxComponents.h"
#include "flow/FlowComponents.h"
#include "pieces/PiecesComponents.h"
#include "platform/EngineComponents.h"
#include "presentation/PresentationComponents.h"
#include "tray/TrayComponents.h"

// The engine's and the game's component types; content naming a type that is not registered is
// a content error.
void registerAllComponents() {
    engine::registerEngineComponents();
    registerPiecesComponents();
    registerBoxComponents();
    registerTrayComponents();
    registerPresentationComponents();
    registerFlowComponents();
}
