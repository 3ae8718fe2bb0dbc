// The deferred event bus: posters queue an event under its name, and once per frame, inside the
// game manager's tick, each queued event goes to the listener registered under the same name.
// Delivery is by name only; the event type is stored with events and listeners but never consulted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/GameTypes.h"
#include "core/KeyedList.h"
#include "platform/engine/Engine.h"

namespace Frame {

// What kind of notice an event or a listener is. Kept for the record; the dispatch ignores it.
enum class EventType : int32_t {
    SetCube = 0,
    CanclePut = 1,
    SetVisible = 2,
    SetSelectCubePos = 3,
    GameStart = 4,
    GameStartPlay = 5,
    NectLevel = 6,
    GameAgain = 7,
    BegainPlay = 8,
    SetCubeReact = 9,
};

// What a poster hands to the handler. A poster that fills nothing sends zeros, false and "".
struct EventData {
    int32_t Num = 0;
    int32_t Num2 = 0;
    bool m_Bool = false;
    std::string str;
    Cubeclass CubeClass = Cubeclass::Beach;
};

// One posted event, queued under its name.
class Evevt {
public:
    // Stores the type and takes `action` as the event's name; the data stays all zero.
    Evevt(EventType type, std::string action) : type(type), name(std::move(action)) {}

private:
    [[maybe_unused]] EventType type;

public:
    std::string name;
    EventData data;
};

// One registered handler, answering events of its name.
class Listener {
public:
    Listener(EventType type, std::function<void(EventData)> action, std::string Name)
        : ListenerName(std::move(Name)), m_action(std::move(action)), type(type) {}

    std::string ListenerName;
    std::function<void(EventData)> m_action;  // an empty one is registered but never called

private:
    [[maybe_unused]] EventType type;
};

class EventSystem : public engine::Service {
public:
    // The bus of the current engine's game, made on first use; a new engine starts with none
    // queued and no listener.
    static EventSystem& Instance();

    // Queues `evt` under its name. While an event of that name waits, a second post is dropped
    // with false and the first keeps its data. A post made by a handler during the dispatch waits
    // for the next dispatch.
    bool AddEvent(Evevt evt);

    // Registers `listener` under its ListenerName; false and no change when the name is taken.
    // Refused with false while the dispatch runs.
    bool AddListener(Listener listener);

    // Removes the listener under the listener's name, or under `name`; false when there is none.
    // Refused with false while the dispatch runs.
    bool DeleteListener(const Listener& listener);
    bool DeleteListener(const std::string& name);

    // The dispatch: every queued event in posting order, each to the listener of the same name
    // (exact, case-sensitive), which gets its own copy of the data. The queue is empty afterwards.
    // Only the game manager's tick calls it.
    void Update();

private:
    friend class engine::Engine;
    EventSystem() = default;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    KeyedList<Evevt> m_Event;        // the queue, at most one event per name, in posting order
    KeyedList<Listener> m_Listener;  // the listener table, at most one per name, in registration order
    bool mDispatching = false;
};

}  // namespace Frame
