/*
 * Keeps the keyed timers and fires the due ones in a sweep. OneShot and Repeated both register
 * through AddTimer. While Update walks the table, mSweeping turns away additions, deletions and
 * nested sweeps, so a callback cannot disturb the walk.
 */
#include "core/TimerMgr.h"

#include <vector>

#include "platform/engine/Engine.h"

TimerMgr& TimerMgr::Instance() { return engine::Engine::current().service<TimerMgr>(); }

bool TimerMgr::AddTimer(Timer timer) {
    if (mSweeping) return false;
    // Copied first, because the next call moves the whole timer, key included.
    std::string key = timer.key;
    return mAll.add(std::move(key), std::move(timer));
}

bool TimerMgr::DeleteTimer(const std::string& key) {
    if (mSweeping) return false;
    return mAll.remove(key);
}

bool TimerMgr::OneShot(const std::string& key, float time, std::function<void()> action) {
    return AddTimer(Timer(key, time, ETimerType::OneShot, std::move(action)));
}

bool TimerMgr::Repeated(const std::string& key, float time, std::function<void()> action) {
    return AddTimer(Timer(key, time, ETimerType::Repeated, std::move(action)));
}

void TimerMgr::Update() {
    if (mSweeping || mAll.empty()) return;
    const float dt = engine::Time::deltaTime();

    // The destructor clears the flag even when a callback throws.
    struct SweepFlag {
        bool& flag;
        explicit SweepFlag(bool& f) : flag(f) { flag = true; }
        ~SweepFlag() { flag = false; }
    } sweeping(mSweeping);

    std::vector<std::string> firedOnce;
    for (auto& [key, timer] : mAll) {
        timer.curTime += dt;
        // Negated so that a not-a-number period never fires.
        if (!(timer.curTime >= timer.time)) continue;
        // The count starts again before the callback runs.
        timer.curTime = 0.0f;
        if (timer.action) timer.action();
        if (timer.type == ETimerType::OneShot) firedOnce.push_back(key);
    }
    // Removed only now, since erasing during the walk would invalidate its iterators.
    for (const auto& key : firedOnce) mAll.remove(key);
}
