#include "core/EventSystem.h"

#include <utility>

namespace Frame {

// The engine drops its services before its scene, so no listener outlives the bus and no
// handler is called while the objects it reaches are going.
EventSystem& EventSystem::Instance() { return engine::Engine::current().service<EventSystem>(); }

bool EventSystem::AddEvent(Evevt evt) {
    std::string name = evt.name;
    return m_Event.add(std::move(name), std::move(evt));
}

bool EventSystem::AddListener(Listener listener) {
    if (mDispatching) return false;
    std::string name = listener.ListenerName;
    return m_Listener.add(std::move(name), std::move(listener));
}

bool EventSystem::DeleteListener(const Listener& listener) { return DeleteListener(listener.ListenerName); }

bool EventSystem::DeleteListener(const std::string& name) {
    if (mDispatching) return false;
    return m_Listener.remove(name);
}

void EventSystem::Update() {
    if (mDispatching || m_Event.empty()) return;
    // The events of this dispatch leave the queue now, so a handler that posts fills the queue of
    // the next dispatch instead of the list being walked.
    KeyedList<Evevt> due = std::move(m_Event);
    m_Event.clear();

    struct DispatchFlag {
        bool& flag;
        explicit DispatchFlag(bool& f) : flag(f) { flag = true; }
        ~DispatchFlag() { flag = false; }
    } dispatching(mDispatching);

    for (const auto& [name, event] : due) {
        // Names are unique, so at most one listener answers; the walk still visits them all.
        for (const auto& [listenerName, listener] : m_Listener) {
            if (listenerName != name || !listener.m_action) continue;
            listener.m_action(event.data);
        }
    }
}

}  // namespace Frame
