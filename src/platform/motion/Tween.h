// Tweens: an object's world position, height, world rotation, local scale, a scale shake, and a
// material's alpha, eased from where they are to a target over a duration. They run on by
// themselves in frame step 6 and die with their target. Does not sequence, loop or call back.
//
//   tween::move(camera, closeUp.transform().position(), 0.9f);
//   tween::rotate(lid, {0, -90, 104}, 1.0f);
//   tween::fade(child, 0, 0.0f, 2.0f);
//   tween::shakeScale(piece, {.duration = 0.15f, .strength = 0.2f, .vibrations = 2, .randomness = 20});
//
// The rules:
// - A tween starts from the value its target has when it is started and reaches its exact target
//   value at its duration (seconds of Time::deltaTime(), summed frame by frame). Its clock starts
//   at the frame it is started in: started during a frame, it first moves in the next frame's
//   step 6; started between frames, in the coming frame. A duration of 0 or less (or NaN) jumps
//   to the target in the first step 6 it sees.
// - A tween dies with its target: once the object is marked for destruction (or gone, or its
//   material no longer exists) it stops without touching it. It goes on while the object is
//   inactive.
// - Tweens that write the same value of the same target (two moves, a move and a height, a
//   scale and a shake) all run. They advance in the order they were started, so while two run
//   the one started last writes last and wins; when it ends first, the older one takes over
//   again for the rest of its own time. Kill the old one (Tweens::kill with its handle, or
//   killTweens) to hand over cleanly.
// - A killed tween stops where it is; it does not jump to its target.
// - Objects outside a live scene (templates) are never tweened: starting a tween on one, or a
//   fade of a material that does not exist, does nothing and returns a handle that reads as none.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"

namespace engine {

// How a tween moves from 0 to 1 over its time. Every curve starts at 0 and ends at exactly 1.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, OutQuint };

template <>
struct EnumNames<Ease> {
    static constexpr std::array names{"Linear",     "InQuad", "OutQuad", "InOutQuad", "InCubic",
                                      "OutCubic", "InOutCubic", "InSine", "OutSine",   "InOutSine",
                                      "OutQuint"};
};

// The eased fraction for `t` (clamped into [0, 1]).
float easeValue(Ease ease, float t);

// A handle to a running tween. Ids are never reused within an engine, so a handle to a tween that
// ended or was killed stays harmless.
struct TweenId {
    uint32_t value = 0;  // 0: none
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

// A shake's strength on each axis of the scale; a single number shakes all three alike.
struct ShakeStrength {
    ShakeStrength(float uniform) : value(uniform) {}
    ShakeStrength(const glm::vec3& perAxis) : value(perAxis) {}
    glm::vec3 value;
};

struct ShakeOptions {
    float duration = 0.5f;        // seconds
    ShakeStrength strength{1.0f}; // largest offset from the original scale, per axis
    int vibrations = 10;          // how many times the scale swings out over the whole shake (at least 1)
    float randomness = 90.0f;     // degrees, 0..180: how far each swing's direction may stray from
                                  // straight back across the original scale (0: back and forth on one line)
    bool fadeOut = true;          // swings shrink towards the end; false: all swings at full strength
};

// The engine's tweens. Use the functions of namespace `tween` to start and kill them.
class Tweens : public Service {
public:
    enum class Kind { Move, MoveHeight, Rotate, Scale, ShakeScale, Fade };

    static constexpr StepAt kStepAt = frame_order::kTweens;
    void step() override;

    TweenId move(GameObject& target, const glm::vec3& worldPosition, float duration, Ease ease);
    TweenId moveHeight(GameObject& target, float worldY, float duration, Ease ease);
    TweenId rotate(GameObject& target, const glm::vec3& worldEulerDegrees, float duration, Ease ease);
    TweenId scale(GameObject& target, const glm::vec3& localScale, float duration, Ease ease);
    TweenId shakeScale(GameObject& target, const ShakeOptions& options);
    TweenId fade(GameObject& target, int materialIndex, float alpha, float duration, Ease ease);

    // Stops a tween where it is; false when it was not running.
    bool kill(TweenId id);
    // Stops every tween whose target is this object; returns how many.
    int killTweens(const GameObject& target);
    // Whether the tween is still to reach its end.
    bool running(TweenId id) const;
    // Tweens still running on this object.
    int runningOn(const GameObject& target) const;

private:
    struct Running {
        TweenId id;
        Kind kind = Kind::Move;
        Ref<GameObject> target;
        int material = 0;
        Ease ease = Ease::OutQuad;
        float duration = 0.0f;
        double elapsed = 0.0;
        long startedInFrame = 0;
        bool dead = false;
        glm::vec3 from{0.0f}, to{0.0f};  // positions, scales; x only for a height or an alpha
        glm::quat fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
        std::vector<glm::vec3> swings;   // a shake's offsets, in order
    };

    // Whether the object may be tweened at all (it lives in a scene and is not going).
    static bool tweenable(const GameObject& target);
    // A tween of `kind` on `target`, its values still to be set.
    static Running starting(Kind kind, GameObject& target, float duration, Ease ease);
    TweenId add(Running running);
    // Writes the tween's value at eased fraction `e` (and raw fraction `t`); false when its target is gone.
    static bool apply(Running& running, float t, float e);
    static glm::vec3 shakeOffset(const Running& running, float t);

    std::vector<Running> running_;  // in the order they were started
    uint32_t lastId_ = 0;
};

namespace tween {

// Moves to a world position.
TweenId move(GameObject& target, const glm::vec3& worldPosition, float duration, Ease ease = Ease::OutQuad);
// Moves the world height (y) only; x and z stay free for anything else to set.
TweenId moveHeight(GameObject& target, float worldY, float duration, Ease ease = Ease::OutQuad);
// Turns to world Euler angles (degrees, as Transform::setEulerAngles reads them) the shortest way
// from the current world rotation.
TweenId rotate(GameObject& target, const glm::vec3& worldEulerDegrees, float duration, Ease ease = Ease::OutQuad);
// Scales to a local scale.
TweenId scale(GameObject& target, const glm::vec3& localScale, float duration, Ease ease = Ease::OutQuad);
// Shakes the local scale about its value now, ending exactly on that value. Swings are drawn from
// engine::Random when the shake starts, so a seed reproduces them.
TweenId shakeScale(GameObject& target, const ShakeOptions& options = {});
// Fades the alpha of material `materialIndex` of the object's MeshRenderer (other channels stay).
TweenId fade(GameObject& target, int materialIndex, float alpha, float duration, Ease ease = Ease::OutQuad);

// Kills every tween of the target; how many were running.
int killTweens(const GameObject& target);

}  // namespace tween

}  // namespace engine
