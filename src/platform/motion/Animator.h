// The animator: a small state machine over clips that key the local transforms of an object's
// descendants, driven by integer parameters, triggers and play(state). States and clips are
// content; the animator advances in frame step 6. Does not blend between states.
//
// The rules:
// - The resting state is the first state, in list order, whose `when` conditions all hold (an
//   unset parameter reads 0); when none does, `defaultState` (or, when that is empty, the first
//   state). The animator starts in its resting state.
// - setTrigger(name) plays the state whose `trigger` is that name once, from its start, even in
//   the middle of another one-shot; when its clip ends the animator goes to the resting state.
//   A trigger no state answers to changes nothing.
// - setInteger(name, v) goes to the resting state when the change makes a different state the
//   resting one, unless a one-shot is playing: the one-shot finishes first and then returns to
//   the resting state of that moment. A change that does not alter the choice changes nothing.
// - play(name) enters that state from its start. A state with `loop` false plays once and returns
//   to the resting state; a looping one stays until a trigger or a parameter change moves on.
//   An unknown name changes nothing.
// - A state's clip starts at the frame it is entered: entered during a frame its pose at time 0
//   shows in that frame's step 6, and it advances from the next frame.
// - While a state plays, its tracks set their properties every step 6; a property that another
//   state animates but this one does not goes back to its rest value (where content put it) when
//   the state is entered. Nothing animates while the object is inactive in the hierarchy.
// - A track names a descendant by a path of child names from the animator's object
//   ("Body/LeftArm"). Content whose track names no such descendant is a content error; in states
//   built in code such tracks are skipped.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/objects/GameObject.h"

namespace engine {

enum class AnimatedProperty { Position, Rotation, Scale };

template <>
struct EnumNames<AnimatedProperty> {
    static constexpr std::array names{"Position", "Rotation", "Scale"};
};

// One key of a track: {"time": 0.5, "value": [x, y, z]}.
struct AnimationKey {
    float time = 0.0f;     // seconds from the start of the clip, >= 0
    glm::vec3 value{0.0f}; // local position, local Euler degrees or local scale

    static void describe(FieldTable<AnimationKey>& t) { t.field("time", &AnimationKey::time).field("value", &AnimationKey::value); }
};

// One property of one descendant over time, interpolated linearly between keys (Euler degrees
// as plain numbers, so 0 to 360 is a whole turn) and held at the first and last key outside them.
// Keys are in order of time.
struct AnimationTrack {
    std::string child{};  // path of child names from the animator's object
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<AnimationKey> keys{};  // at least one

    static void describe(FieldTable<AnimationTrack>& t) {
        t.field("child", &AnimationTrack::child).field("property", &AnimationTrack::property).field("keys", &AnimationTrack::keys);
    }
};

// Holds when the integer parameter equals the value.
struct ParameterCondition {
    std::string parameter{};
    int equals = 0;

    static void describe(FieldTable<ParameterCondition>& t) {
        t.field("parameter", &ParameterCondition::parameter).field("equals", &ParameterCondition::equals);
    }
};

struct AnimatorState {
    std::string name{};                  // unique within the animator
    std::vector<AnimationTrack> clip{};  // its length is the latest key time of its tracks
    bool loop = true;                    // false: plays once, then back to the resting state
    std::string trigger{};               // a trigger of this name plays the state once ("" none)
    std::vector<ParameterCondition> when{};  // all hold: this may be the resting state ([] never)

    static void describe(FieldTable<AnimatorState>& t) {
        t.field("name", &AnimatorState::name)
            .field("clip", &AnimatorState::clip)
            .field("loop", &AnimatorState::loop)
            .field("trigger", &AnimatorState::trigger)
            .field("when", &AnimatorState::when);
    }
};

class Animator : public Component {
public:
    static constexpr const char* kTypeName = "Animator";
    static void describe(TypeBuilder<Animator>& t);

    std::vector<AnimatorState> states;
    std::string defaultState;  // "" : the first state

    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;  // 0 when never set
    void setTrigger(const std::string& name);
    void play(const std::string& stateName);
    // Calls `listener` with the name of every trigger set from now on, whether or not a state
    // answers it: effects that go with a gesture hang on its trigger.
    void onTrigger(std::function<void(const std::string&)> listener) { triggerListeners_.push_back(std::move(listener)); }

    // The state playing now; "" before the animator has states.
    const std::string& currentState() const;
    // Seconds into the current state's clip (wrapped for a looping state).
    float stateTime() const;
    // Whether the current state plays once and then hands over to the resting state.
    bool playingOnce() const { return once_; }
    // The state the parameters choose now; "" without states.
    std::string restingState() const;
    float clipLength(const std::string& stateName) const;

    // The latest calls, oldest first: "trigger Clap", "int State=2", "play Idle".
    static constexpr size_t kHistoryLength = 16;
    const std::vector<std::string>& history() const { return history_; }

    void awake() override;
    // One step of frame step 6; called by the engine.
    void advance(float dt);

private:
    struct RestValue {
        std::string child;
        AnimatedProperty property;
        glm::vec3 value{0.0f};  // local position, local scale, or unused for rotation
        glm::quat rotation{1, 0, 0, 0};
    };
    struct ActiveTrack {
        size_t track;
        Ref<GameObject> target;
    };

    int stateIndex(const std::string& name) const;
    int restingIndex() const;
    // The current state's data; nullptr when there is none (or code removed it).
    const AnimatorState* current() const;
    void enter(int index, bool once);
    void remember(std::string line);
    void recordRestValues();
    RestValue* restOf(const std::string& child, AnimatedProperty property);
    void bindCurrentState();
    void applyPose();

    std::vector<std::pair<std::string, int>> parameters_;
    std::vector<std::string> history_;
    std::vector<std::function<void(const std::string&)>> triggerListeners_;
    std::vector<RestValue> rest_;
    std::vector<ActiveTrack> active_;
    int current_ = -1;
    std::string currentName_;
    float time_ = 0.0f;
    bool once_ = false;
    bool needsBind_ = false;
    long enteredInFrame_ = -1;
};

}  // namespace engine
