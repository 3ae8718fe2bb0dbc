// Every event of the game, declared once: its name on the bus, the type it is filed under (kept
// for the record; the bus delivers by name alone), what it carries, who posts it and who listens.
// Post and listen through post<E>() and listen<E>(), never with a name typed out, so a misspelt
// event does not compile. The bus underneath is the string-keyed one, unchanged.
//
// An event nothing posts is marked kNeverPosted: its listener is registered and never called,
// and post<E>() refuses it at compile time until someone means to post it.
#pragma once

#include <functional>

#include "core/EventSystem.h"

namespace events {

// A piece picked from the tray: the box starts holding its template.
// Carries Num = the template index, Num2 = the piece's quarter turns, str = its model's path.
// Posted by the tray (SlectCubes::Choice); heard by the level flow (EnterScript::SetCube).
struct SetCube {
    static constexpr const char* kName = "SetCube";
    static constexpr Frame::EventType kType = Frame::EventType::SetCube;
    static constexpr bool kNeverPosted = false;
};

// The held piece given up: back to the tray. Carries nothing.
// Posted by the tray (the pointer brought back over it, SlectCubes::update) and the box (a release
// over a spot that is not valid, Box::postCancel); heard by the level flow (EnterScript::CanclePut).
struct CanclePut {
    static constexpr const char* kName = "CanclePut";
    static constexpr Frame::EventType kType = Frame::EventType::CanclePut;
    static constexpr bool kNeverPosted = false;
};

// Show or hide the tray's pieces. Carries m_Bool, read by nobody yet.
// Posted by nobody; heard by the tray (SlectCubes::SetVisible), which calls the same handler
// itself every frame.
struct SetVisible {
    static constexpr const char* kName = "SetVisible";
    static constexpr Frame::EventType kType = Frame::EventType::SetVisible;
    static constexpr bool kNeverPosted = true;
};

// Lay the tray's row out again. Carries nothing.
// Posted by a tray piece that turned (SlectCube::Radius) and the box once a piece is packed
// (Box::commitHeldPiece); heard by the tray (SlectCubes::SetCubePos).
struct SetCubePos {
    static constexpr const char* kName = "SetCubePos";
    static constexpr Frame::EventType kType = Frame::EventType::SetSelectCubePos;
    static constexpr bool kNeverPosted = false;
};

// Build the current level anew. Carries nothing.
// Posted by nobody: the level flow calls EnterScript::GameStart itself; heard by the level flow.
struct GameStart {
    static constexpr const char* kName = "GameStart";
    static constexpr Frame::EventType kType = Frame::EventType::GameStart;
    static constexpr bool kNeverPosted = true;
};

// The loading screen is gone: she starts her talk. Carries nothing.
// Posted by the loading screen (Panel_FakeLoad::Remove); heard by the level flow
// (EnterScript::GameStartPlay).
struct GameStartPlay {
    static constexpr const char* kName = "GameStartPlay";
    static constexpr Frame::EventType kType = Frame::EventType::GameStartPlay;
    static constexpr bool kNeverPosted = false;
};

// On to the next level. Carries nothing.
// Posted by the next-level screen (Panel_NextLevel::NextLevel); heard by the level flow
// (EnterScript::NextLevel).
struct NextLevel {
    static constexpr const char* kName = "NextLevel";
    static constexpr Frame::EventType kType = Frame::EventType::NectLevel;
    static constexpr bool kNeverPosted = false;
};

// The level starts over. Carries nothing.
// Posted by the restart button (Panel_GameRestart::GameRestart); heard by the level flow
// (EnterScript::GameAgain).
struct GameAgain {
    static constexpr const char* kName = "GameAgain";
    static constexpr Frame::EventType kType = Frame::EventType::GameAgain;
    static constexpr bool kNeverPosted = false;
};

// Her talk is over and the start button pressed: packing begins. Carries nothing.
// Posted by the start button (GameStart::GameStartBtn); heard by the level flow
// (EnterScript::BegainPlay).
struct BegainPlay {
    static constexpr const char* kName = "BegainPlay";
    static constexpr Frame::EventType kType = Frame::EventType::BegainPlay;
    static constexpr bool kNeverPosted = false;
};

// A piece packed: she reacts to its class. Carries CubeClass = the packed prop's class.
// Posted by the box as it packs a piece (Box::commitHeldPiece); heard by the level flow
// (EnterScript::SetCubeReact).
struct SetCubeReact {
    static constexpr const char* kName = "SetCubeReact";
    static constexpr Frame::EventType kType = Frame::EventType::SetCubeReact;
    static constexpr bool kNeverPosted = false;
};

// Queues event E with `data` on the current game's bus; the bus's answer (false when an event of
// that name already waits).
template <class E>
bool post(Frame::EventData data = {}) {
    static_assert(!E::kNeverPosted, "this event is marked as posted by nobody: say who posts it first");
    Frame::Evevt event(E::kType, E::kName);
    event.data = std::move(data);
    return Frame::EventSystem::Instance().AddEvent(std::move(event));
}

// Registers `handler` for event E on the current game's bus; false when E already has a listener.
template <class E>
bool listen(std::function<void(Frame::EventData)> handler) {
    return Frame::EventSystem::Instance().AddListener(Frame::Listener(E::kType, std::move(handler), E::kName));
}

}  // namespace events
