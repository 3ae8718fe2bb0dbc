/*
 * Plays one keyed clip at a time on an object's descendants and picks the next state from
 * parameters and triggers. setInteger, setTrigger and play change only the machine's own data,
 * through enter; transforms are written later, inside advance, which the Animators service calls
 * once per step. There the order is fixed: find a valid state, bind its tracks, move the clock,
 * hand a finished one-shot over to the resting state, then apply the pose. Rest values must be
 * recorded before the first pose is written, since they are what later states restore.
 */
#include "platform/motion/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/text/TextSplit.h"

namespace engine {

namespace {

// Seconds of slack at the end of a one-shot: a clock summed from float steps can land a hair short
// of the clip's length and would otherwise play one frame more.
constexpr double kTimeEpsilon = 1e-6;

// The animators of the live scene, advanced in step 6 in creation order.
struct Animators : Service {
    std::vector<Ref<Animator>> animators;

    static constexpr StepAt kStepAt = frame_order::kAnimators;
    void step() override {
        float dt = Time::deltaTime();
        std::erase_if(animators, [](const Ref<Animator>& a) { return !a.get(); });
        // The count is taken before the loop and items are reached by index, so an animator that
        // registers meanwhile may move the array without harm and waits for the next step.
        for (size_t i = 0, count = animators.size(); i < count; ++i) {
            Animator* animator = animators[i].get();
            if (!animator || animator->gameObject().destroying() || !animator->gameObject().activeInHierarchy()) continue;
            animator->advance(dt);
        }
    }
};

// The descendant at a path of child names ("Body/LeftArm"), or nullptr. Empty segments name nothing.
GameObject* descendantAt(GameObject& root, const std::string& path) {
    if (path.empty()) return nullptr;
    const std::vector<std::string> names = splitSegments(path, '/');
    GameObject* current = &root;
    for (const std::string& name : names) {
        GameObject* next = nullptr;
        // The first child of that name wins and there is no backtracking: if the first of two
        // "Body" children has no "LeftArm", the second is not tried.
        for (int i = 0; i < current->transform().childCount() && !next; ++i)
            if (current->transform().child(i)->name() == name) next = current->transform().child(i);
        if (!next) return nullptr;
        current = next;
    }
    // The last character is tested on the path itself, so "Body/" yields nullptr rather than Body.
    return !names.empty() && path.back() != '/' ? current : nullptr;
}

float lengthOf(const AnimatorState& state) {
    float length = 0.0f;
    // Reading only the last key of each track relies on keys being in order of time. With no keys
    // at all the length is 0.
    for (const auto& track : state.clip)
        if (!track.keys.empty()) length = std::max(length, track.keys.back().time);
    return length;
}

// Needs at least one key, which the callers make sure of.
glm::vec3 sample(const AnimationTrack& track, float time) {
    const auto& keys = track.keys;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Passing keys with an equal time makes two keys at one time a jump: with keys at 0, 1, 1 and
    // 2, time 1 stops at next = 3 and gives the third key's value, while a time just below 1 still
    // blends towards the second.
    size_t next = 1;
    while (next < keys.size() && keys[next].time <= time) ++next;
    const AnimationKey& a = keys[next - 1];
    const AnimationKey& b = keys[std::min(next, keys.size() - 1)];
    float span = b.time - a.time;
    float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return glm::mix(a.value, b.value, f);
}

// --- content checks ----------------------------------------------------------------------------

// Fails at states/<s>[/<more...>] with the JSON found there (or the nearest enclosing value).
struct StateChecker {
    const Json& fields;
    LoadContext& ctx;

    bool fail(const std::vector<std::string>& path, const std::string& message) {
        return ctx.failAtPath(fields, path, message);
    }
};

bool checkAnimator(Animator& animator, const Json& fields, LoadContext& ctx) {
    StateChecker checker{fields, ctx};
    const auto& states = animator.states;
    for (size_t s = 0; s < states.size(); ++s) {
        const AnimatorState& state = states[s];
        std::string at = std::to_string(s);
        if (state.name.empty()) return checker.fail({"states", at, "name"}, "a state needs a name");
        // Each state is compared with the earlier ones only, so a duplicate is reported at the
        // later of the two.
        for (size_t o = 0; o < s; ++o) {
            if (states[o].name == state.name)
                return checker.fail({"states", at, "name"}, "a second state named \"" + state.name + "\"");
            if (!state.trigger.empty() && states[o].trigger == state.trigger)
                return checker.fail({"states", at, "trigger"}, "a second state for the trigger \"" + state.trigger + "\"");
        }
        for (size_t c = 0; c < state.when.size(); ++c)
            if (state.when[c].parameter.empty())
                return checker.fail({"states", at, "when", std::to_string(c), "parameter"}, "a condition needs a parameter name");
        for (size_t t = 0; t < state.clip.size(); ++t) {
            const AnimationTrack& track = state.clip[t];
            std::string ti = std::to_string(t);
            // Paths are resolved against the real hierarchy, so the object's children must exist
            // by the time this check runs.
            if (!descendantAt(animator.gameObject(), track.child))
                return checker.fail({"states", at, "clip", ti, "child"},
                                    "no child \"" + track.child + "\" under \"" + animator.gameObject().name() + "\"");
            if (track.keys.empty()) return checker.fail({"states", at, "clip", ti, "keys"}, "a track needs at least one key");
            for (size_t k = 0; k < track.keys.size(); ++k) {
                float time = track.keys[k].time;
                std::vector<std::string> where{"states", at, "clip", ti, "keys", std::to_string(k), "time"};
                // NaN has to be refused before the order test, because a comparison with NaN is
                // false and would let it through. Equal times pass that test.
                if (!std::isfinite(time) || time < 0.0f) return checker.fail(where, "expected a time of at least 0");
                if (k > 0 && time < track.keys[k - 1].time) return checker.fail(where, "keys must be in order of time");
            }
        }
    }
    if (!animator.defaultState.empty() &&
        std::none_of(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == animator.defaultState; }))
        return checker.fail({"defaultState"}, "no state named \"" + animator.defaultState + "\"");
    return true;
}

}  // namespace

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("states", &Animator::states).field("defaultState", &Animator::defaultState).check(checkAnimator);
}

// --- the state machine -------------------------------------------------------------------------

void Animator::awake() {
    if (!gameObject().scene()) return;  // templates never animate
    engine().service<Animators>().animators.push_back(Ref<Animator>(this));
    // A state entered before awake, for instance by play(), is kept rather than replaced by the
    // resting one.
    if (current_ < 0) {
        int resting = restingIndex();
        if (resting >= 0) enter(resting, false);
    }
}

int Animator::stateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int Animator::restingIndex() const {
    for (size_t i = 0; i < states.size(); ++i) {
        const auto& when = states[i].when;
        // all_of is true for an empty list, so without the emptiness test a state with no
        // conditions would win over every state after it.
        if (!when.empty() && std::all_of(when.begin(), when.end(), [this](const ParameterCondition& c) {
                return getInteger(c.parameter) == c.equals;
            }))
            return int(i);
    }
    // A default name that matches no state, possible when states are built in code, falls through
    // to the first state.
    if (int byName = stateIndex(defaultState); byName >= 0) return byName;
    return states.empty() ? -1 : 0;
}

std::string Animator::restingState() const {
    int index = restingIndex();
    return index >= 0 ? states[size_t(index)].name : std::string();
}

// The index alone is not enough, because states is public and code may reorder or replace it: the
// name must still match. The pointer is good only until states changes.
const AnimatorState* Animator::current() const {
    if (current_ >= 0 && size_t(current_) < states.size() && states[size_t(current_)].name == currentName_)
        return &states[size_t(current_)];
    return nullptr;
}

const std::string& Animator::currentState() const { return currentName_; }

float Animator::stateTime() const { return time_; }

float Animator::clipLength(const std::string& stateName) const {
    int index = stateIndex(stateName);
    return index >= 0 ? lengthOf(states[size_t(index)]) : 0.0f;
}

// The index must be valid. No transform changes here: needsBind_ leaves that to the next advance,
// and the frame number keeps that frame's dt from being added to the new clip. A looping state can
// still run as a one-shot when once is true.
void Animator::enter(int index, bool once) {
    current_ = index;
    currentName_ = states[size_t(index)].name;
    once_ = once || !states[size_t(index)].loop;
    time_ = 0.0f;
    needsBind_ = true;
    enteredInFrame_ = Time::frameCount();
}

void Animator::remember(std::string line) {
    // Sixteen short lines: dropping the oldest moves the others, which costs less code than a deque.
    if (history_.size() == kHistoryLength) history_.erase(history_.begin());
    history_.push_back(std::move(line));
}

int Animator::getInteger(const std::string& name) const {
    for (const auto& [key, value] : parameters_)
        if (key == name) return value;
    return 0;
}

void Animator::setInteger(const std::string& name, int value) {
    remember("int " + name + "=" + std::to_string(value));
    // Taken before the write so that the two choices can be compared. If play() started a looping
    // state and the new value leaves the choice at index 0 both times, that state plays on.
    int before = restingIndex();
    auto it = std::find_if(parameters_.begin(), parameters_.end(), [&](const auto& p) { return p.first == name; });
    if (it == parameters_.end()) {
        parameters_.emplace_back(name, value);
    } else {
        it->second = value;
    }
    int after = restingIndex();
    // A playing one-shot finishes first and then finds the resting state by itself.
    if (after != before && after >= 0 && !once_) enter(after, false);
}

void Animator::setTrigger(const std::string& name) {
    remember("trigger " + name);
    // States without a trigger store an empty name, so an empty trigger would match the first of
    // them. The call is still kept in the history.
    if (name.empty()) return;
    // A copy: a listener may add another.
    for (const auto& listener : std::vector(triggerListeners_)) listener(name);
    // States are searched after the listeners have run, so if a listener enters another state, the
    // one answering this trigger replaces it.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].trigger == name) {
            enter(int(i), true);
            return;
        }
}

void Animator::play(const std::string& stateName) {
    remember("play " + stateName);
    int index = stateIndex(stateName);
    // Naming the state that is already playing starts it over. One with loop false still plays
    // once, as enter sees to that.
    if (index >= 0) enter(index, false);
}

// --- poses -------------------------------------------------------------------------------------

Animator::RestValue* Animator::restOf(const std::string& child, AnimatedProperty property) {
    for (auto& rest : rest_)
        if (rest.child == child && rest.property == property) return &rest;
    return nullptr;
}

void Animator::recordRestValues() {
    // Every animated property's value before any clip touched it; paths added later by code are
    // recorded when first seen.
    for (const auto& state : states)
        for (const auto& track : state.clip) {
            // A property is recorded once only; a second reading could take an animated value for
            // the rest value. The record is keyed by path, so another object that later takes the
            // same path inherits it.
            if (restOf(track.child, track.property)) continue;
            GameObject* target = descendantAt(gameObject(), track.child);
            // A missing descendant is left unrecorded and tried again at the next bind.
            if (!target) continue;
            RestValue rest{track.child, track.property};
            const Transform& t = target->transform();
            rest.value = track.property == AnimatedProperty::Position ? t.localPosition() : t.localScale();
            // Kept as a quaternion, so restoring it needs no conversion through Euler angles.
            rest.rotation = t.localRotation();
            rest_.push_back(std::move(rest));
        }
}

void Animator::bindCurrentState() {
    needsBind_ = false;
    // Must come before anything below writes a transform.
    recordRestValues();
    active_.clear();
    const AnimatorState* state = current();
    if (!state) return;
    for (size_t i = 0; i < state->clip.size(); ++i) {
        const AnimationTrack& track = state->clip[i];
        if (track.keys.empty()) continue;
        // Paths are resolved once per entry: a child added or renamed while the state plays is
        // picked up at the next bind.
        if (GameObject* target = descendantAt(gameObject(), track.child)) active_.push_back({i, Ref<GameObject>(target)});
    }
    // What this state leaves alone goes back to where content put it.
    for (const auto& rest : rest_) {
        // A track without keys does not count, matching the loop above that skips it. If one state
        // turns "Body/LeftArm" and the next has no keys for its rotation, the arm turns back here,
        // overwriting whatever other code set.
        bool animatedHere = std::any_of(state->clip.begin(), state->clip.end(), [&](const AnimationTrack& track) {
            return track.child == rest.child && track.property == rest.property && !track.keys.empty();
        });
        if (animatedHere) continue;
        GameObject* target = descendantAt(gameObject(), rest.child);
        if (!target) continue;
        Transform& t = target->transform();
        switch (rest.property) {
            case AnimatedProperty::Position: t.setLocalPosition(rest.value); break;
            case AnimatedProperty::Rotation: t.setLocalRotation(rest.rotation); break;
            case AnimatedProperty::Scale: t.setLocalScale(rest.value); break;
        }
    }
}

void Animator::applyPose() {
    const AnimatorState* state = current();
    if (!state) return;
    for (const auto& active : active_) {
        GameObject* target = active.target.get();
        // The target may have been destroyed since the bind, and code may have shortened the clip
        // while the state kept its name.
        if (!target || active.track >= state->clip.size()) continue;
        const AnimationTrack& track = state->clip[active.track];
        if (track.keys.empty()) continue;
        glm::vec3 value = sample(track, time_);
        Transform& t = target->transform();
        switch (track.property) {
            case AnimatedProperty::Position: t.setLocalPosition(value); break;
            case AnimatedProperty::Rotation: t.setLocalEulerAngles(value); break;
            case AnimatedProperty::Scale: t.setLocalScale(value); break;
        }
    }
}

void Animator::advance(float dt) {
    if (!current()) {
        // Built in code, or code changed the states under us: settle in the resting state.
        int resting = restingIndex();
        if (resting < 0) {
            current_ = -1;
            currentName_.clear();
            active_.clear();
            return;
        }
        enter(resting, false);
    }
    if (needsBind_) bindCurrentState();
    // A zero, negative or non-finite dt leaves the clock alone, but the pose is still applied.
    if (enteredInFrame_ != Time::frameCount() && std::isfinite(dt) && dt > 0.0f) time_ += dt;

    float length = lengthOf(*current());
    // A one-shot whose clip has length 0 passes this test at once and hands over in the step that
    // first sees it.
    if (once_ && double(time_) >= double(length) - kTimeEpsilon) {
        // Read before enter sets the clock to 0. A clip of 1 second at time 1.05 starts the
        // resting state 0.05 seconds in, so no time is lost.
        float overshoot = std::max(0.0f, time_ - length);
        // Cannot be -1 here, because a current state means the list is not empty.
        int resting = restingIndex();
        enter(resting, false);
        time_ = overshoot;
        // Bound now rather than in the next step, or applyPose would use the old state's track
        // indices on the new clip.
        bindCurrentState();
        length = lengthOf(*current());
    }
    // With a length of 1, time 2.25 becomes 0.25, and time 1 becomes 0, so the first key shows at
    // the seam. A length of 0 is kept out because fmod would give NaN.
    if (!once_ && length > 0.0f && time_ >= length) time_ = std::fmod(time_, length);
    applyPose();
}

}  // namespace engine
