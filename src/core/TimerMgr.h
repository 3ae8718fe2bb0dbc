// Keyed timers: callbacks registered under a name with a period, one-shot or repeating, advanced
// by the frame time in a sweep that the game manager's tick runs once per frame.
// The game's own delays use the engine's delayed calls; this table is there for whoever needs it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/KeyedList.h"
#include "platform/engine/Engine.h"

enum class ETimerType : int32_t {
    OneShot = 0,   // fires once, then leaves the table
    Repeated = 1,  // fires every time its period has elapsed, until deleted
};

// One registered timer.
struct Timer {
    // Stores the four values; the accumulated time starts at 0.
    Timer(std::string key, float time, ETimerType type, std::function<void()> action)
        : key(std::move(key)), time(time), type(type), action(std::move(action)) {}

    std::string key;
    float time = 0.0f;     // the period, in seconds; 0 or less fires on every sweep
    float curTime = 0.0f;  // seconds since it was registered or last fired
    ETimerType type = ETimerType::OneShot;
    std::function<void()> action;  // an empty one fires without calling anything
};

class TimerMgr : public engine::Service {
public:
    // The timer table of the current engine's game, made on first use; a new engine starts empty.
    static TimerMgr& Instance();

    // Registers `timer` under its key; false and no change (the registered one keeps its
    // progress) when the key is taken. Refused with false while the sweep runs.
    bool AddTimer(Timer timer);
    // Removes the timer under `key`; false when there is none. Refused with false while the sweep runs.
    bool DeleteTimer(const std::string& key);
    // Make a timer of that kind from the arguments and register it; the result is AddTimer's.
    bool OneShot(const std::string& key, float time, std::function<void()> action);
    bool Repeated(const std::string& key, float time, std::function<void()> action);

    // The sweep: reads the frame time once, adds it to every timer in registration order and fires
    // those whose accumulated time has reached their period. Firing starts the count again from 0
    // (the part of the frame beyond the period is dropped), so a timer fires at most once a sweep.
    // One-shots that fired leave the table after the walk. Only the game manager's tick calls it.
    void Update();

private:
    friend class engine::Engine;
    TimerMgr() = default;
    TimerMgr(const TimerMgr&) = delete;
    TimerMgr& operator=(const TimerMgr&) = delete;

    KeyedList<Timer> mAll;  // at most one timer per key, in registration order
    bool mSweeping = false;
};
