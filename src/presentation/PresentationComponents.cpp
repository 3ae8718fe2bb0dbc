/*
 * Registers the presentation's component types with the engine in a single call, to be made before
 * content that names them is loaded; a type left out here is not registered by this call.
 */
#include "presentation/PresentationComponents.h"

#include "presentation/GirdFriend.h"
#include "presentation/GirlReactions.h"
#include "presentation/MuteButton.h"
#include "presentation/Screens.h"

void registerPresentationComponents() {
    engine::componentType<GirdFriend>();
    engine::componentType<TalkSkip>();
    engine::componentType<GirlReactions>();
    engine::componentType<Popup>();
    engine::componentType<MuteButton>();
    engine::componentType<GameStart>();
    engine::componentType<Panel_FakeLoad>();
    engine::componentType<Panel_GameRestart>();
    engine::componentType<Panel_HowMuchFull>();
    engine::componentType<Panel_NextLevel>();
}
