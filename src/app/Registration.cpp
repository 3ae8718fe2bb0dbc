#include "app/Registration.h"

#include "box/Box.h"
#include "box/BoxComponents.h"
#include "flow/EnterScript.h"
#include "flow/FlowComponents.h"
#include "pieces/PiecesComponents.h"
#include "platform/components/EngineComponents.h"
#include "platform/objects/ComponentType.h"
#include "presentation/GirdFriend.h"
#include "presentation/GirlReactions.h"
#include "presentation/PresentationComponents.h"
#include "tray/SlectCubes.h"
#include "tray/TrayBindings.h"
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

    // The order in which the game's components start and update in a frame, whatever the order
    // of the scene file. Everything else follows, in the order made: the tray's pieces, the
    // screens and her popups, all made during play.
    engine::ComponentRegistry::setUpdateOrder({
        // Refreshes the interaction state from the box's held piece, then runs the game
        // manager's tick: timers, the dispatch of the events posted so far, the pass check.
        EnterScript::kTypeName,
        // Moves the held piece and packs it; what it posts is dispatched in the next frame.
        Box::kTypeName,
        // Scrolls the row and reads the gestures on its pieces.
        SlectCubes::kTypeName,
        PressTrigger::kTypeName,
        GirdFriend::kTypeName,
        GirlReactions::kTypeName,
    });
}
