/*
 * Each start function checks its target, snapshots the current value beside the goal in a Running
 * record and hands it to add(), which numbers it and appends it to one list. Once a frame step()
 * walks that list in order, turns elapsed time into a fraction, eases it and has apply() write the
 * value to the object. Ending and killing both only set a dead flag; step() alone removes entries,
 * after its loop. The free functions at the end find the right Tweens service through the target's
 * scene and forward to it.
 */
#include "platform/motion/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"  // Random
#include "platform/world/MeshRenderer.h"

namespace engine {

namespace {

// Frame times are summed in floats by callers; a tween that is due but for rounding is done.
constexpr double kTimeEpsilon = 1e-6;
constexpr float kPi = 3.14159265358979f;

// A float in [0, 1) from the engine's seedable integers.
float random01() {
    constexpr int kSteps = 1 << 24;
    // Whole numbers up to 2^24 are exact in a float, so the division cannot round up to 1: the
    // largest step, 16777215 / 16777216, stays below it.
    return float(Random::range(0, kSteps)) / float(kSteps);
}

glm::vec3 randomUnitVector() {
    // A uniform height and a uniform angle spread points evenly over a sphere, with no crowding at
    // the poles. The max() keeps rounding from handing sqrt a negative number.
    float z = random01() * 2.0f - 1.0f;
    float angle = random01() * 2.0f * kPi;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

glm::vec3 anyPerpendicular(const glm::vec3& unit) {
    // The helper axis must not be parallel to `unit`, or the cross product is zero and normalizing
    // it gives NaN. When |x| is 0.9 or more, |y| is at most about 0.44, so the y axis is far
    // enough away.
    glm::vec3 other = std::fabs(unit.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(unit, other));
}

MeshRenderer* rendererOf(GameObject& object) { return object.getComponent<MeshRenderer>(); }

}  // namespace

float easeValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    // The ends were answered above, so they are exact whatever rounding the sine and power curves
    // have; here t lies strictly between 0 and 1.
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // Two mirrored halves that meet at 0.5: t = 0.25 gives 2 * 0.0625 = 0.125, and t = 0.75
        // gives 1 - 2 * 0.0625 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            float u = 1.0f - t;
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        }
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * kPi));
        case Ease::OutQuint: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
    }
    // Reached only by a value outside the enumeration, which then runs linearly.
    return t;
}

// --- starting ----------------------------------------------------------------------------------

bool Tweens::tweenable(const GameObject& target) { return target.scene() && !target.destroying(); }

Tweens::Running Tweens::starting(Kind kind, GameObject& target, float duration, Ease ease) {
    Running r;
    r.kind = kind;
    r.target = &target;
    r.duration = duration;
    r.ease = ease;
    return r;
}

TweenId Tweens::add(Running running) {
    // Incremented before use, so the first id is 1 and 0 stays free to mean none.
    running.id = TweenId{++lastId_};
    // An infinite or NaN duration becomes 0, which step() treats as due at once.
    if (!std::isfinite(running.duration)) running.duration = 0.0f;
    // step() skips a tween whose start frame is the current one, so its clock does not count time
    // that passed before it was started.
    running.startedInFrame = Time::frameCount();
    running_.push_back(std::move(running));
    return running_.back().id;
}

TweenId Tweens::move(GameObject& target, const glm::vec3& worldPosition, float duration, Ease ease) {
    if (!tweenable(target)) return {};
    Running r = starting(Kind::Move, target, duration, ease);
    r.from = target.transform().position();
    r.to = worldPosition;
    return add(std::move(r));
}

TweenId Tweens::moveHeight(GameObject& target, float worldY, float duration, Ease ease) {
    if (!tweenable(target)) return {};
    Running r = starting(Kind::MoveHeight, target, duration, ease);
    // Only the height is kept. apply() reads x and z afresh each step, so movement along them by
    // others is preserved.
    r.from.x = target.transform().position().y;
    r.to.x = worldY;
    return add(std::move(r));
}

TweenId Tweens::rotate(GameObject& target, const glm::vec3& worldEulerDegrees, float duration, Ease ease) {
    if (!tweenable(target)) return {};
    Running r = starting(Kind::Rotate, target, duration, ease);
    r.fromRotation = target.transform().rotation();
    r.toRotation = quatFromEuler(worldEulerDegrees);
    // q and -q are the same rotation; the one on the near side of the sphere turns the short way.
    if (glm::dot(r.fromRotation, r.toRotation) < 0.0f) r.toRotation = -r.toRotation;
    return add(std::move(r));
}

TweenId Tweens::scale(GameObject& target, const glm::vec3& localScale, float duration, Ease ease) {
    if (!tweenable(target)) return {};
    Running r = starting(Kind::Scale, target, duration, ease);
    r.from = target.transform().localScale();
    r.to = localScale;
    return add(std::move(r));
}

TweenId Tweens::shakeScale(GameObject& target, const ShakeOptions& options) {
    if (!tweenable(target)) return {};
    // A shake keeps its own rhythm: no easing.
    Running r = starting(Kind::ShakeScale, target, options.duration, Ease::Linear);
    // Both ends are the resting scale, taken as it is now; if another scale tween is midway, the
    // shake rests on that in-between value.
    r.from = r.to = target.transform().localScale();
    // At least one swing, so the fade below never divides by zero, and at most 1000, which bounds
    // the stored list.
    int swings = std::clamp(options.vibrations, 1, 1000);
    // clamp() would let NaN through, so a strength of stray that is not finite counts as 0: back
    // and forth on one line.
    float randomness = std::isfinite(options.randomness) ? std::clamp(options.randomness, 0.0f, 180.0f) : 0.0f;
    glm::vec3 strength = options.strength.value;
    // Each swing goes back across the original scale, its direction strayed by up to `randomness`.
    glm::vec3 direction = randomUnitVector();
    for (int i = 0; i < swings; ++i) {
        if (i > 0) {
            glm::vec3 back = -direction;
            // `side` is one perpendicular to `back`; spinning it about `back` by a random angle
            // gives an even choice among all of them. Turning `back` about such an axis tilts it
            // by exactly the stray angle, so a randomness of 20 strays by at most 20 degrees.
            glm::vec3 side = anyPerpendicular(back);
            float around = random01() * 2.0f * kPi;
            glm::vec3 axis = glm::angleAxis(around, back) * side;
            float stray = glm::radians((random01() * 2.0f - 1.0f) * randomness);
            direction = glm::normalize(glm::angleAxis(stray, axis) * back);
        }
        // With 4 swings the fading amplitudes are 1, 0.75, 0.5 and 0.25; the last swing is still
        // visible, and shakeOffset() brings it to rest.
        float amplitude = options.fadeOut ? float(swings - i) / float(swings) : 1.0f;
        // Multiplied axis by axis, so an axis of zero strength keeps its scale.
        r.swings.push_back(strength * direction * amplitude);
    }
    return add(std::move(r));
}

TweenId Tweens::fade(GameObject& target, int materialIndex, float alpha, float duration, Ease ease) {
    if (!tweenable(target)) return {};
    MeshRenderer* renderer = rendererOf(target);
    Material* material = renderer ? renderer->material(materialIndex) : nullptr;
    if (!material) return {};
    Running r = starting(Kind::Fade, target, duration, ease);
    // The index is stored, not the pointer just checked: apply() looks the material up again at
    // every step, so one that has gone ends the tween.
    r.material = materialIndex;
    r.from.x = material->color.a;
    r.to.x = alpha;
    return add(std::move(r));
}

// --- running -----------------------------------------------------------------------------------

glm::vec3 Tweens::shakeOffset(const Running& running, float t) {
    // Swing k peaks at (k + 1) / (n + 1) of the time; the scale rests at both ends.
    const auto& swings = running.swings;
    // n swings make n + 1 stretches, from rest through each peak to rest. With 2 swings and t =
    // 0.5, position is 1.5: segment 1, halfway from swings[0] to swings[1].
    float segments = float(swings.size() + 1);
    float position = std::clamp(t, 0.0f, 1.0f) * segments;
    // At t = 1 the position equals n + 1, one past the last stretch; the min keeps it in that
    // stretch with `within` at 1, which yields zero offset.
    size_t segment = std::min(size_t(position), swings.size());
    float within = position - float(segment);
    glm::vec3 start = segment == 0 ? glm::vec3(0.0f) : swings[segment - 1];
    glm::vec3 end = segment < swings.size() ? swings[segment] : glm::vec3(0.0f);
    return glm::mix(start, end, within);
}

// The raw fraction t decides whether the end is reached and drives the shake; the other kinds
// blend by e. A false result makes step() drop the tween.
bool Tweens::apply(Running& r, float t, float e) {
    GameObject* object = r.target.get();
    if (!object || object->destroying()) return false;
    Transform& transform = object->transform();
    // On the last step the stored goal is written directly, since blending could miss it by a
    // rounding error.
    bool done = t >= 1.0f;
    switch (r.kind) {
        case Kind::Move: transform.setPosition(done ? r.to : glm::mix(r.from, r.to, e)); break;
        case Kind::MoveHeight: {
            // Read now rather than at the start, so x and z written by a tween earlier in the list
            // survive this one.
            glm::vec3 position = transform.position();
            position.y = done ? r.to.x : glm::mix(r.from.x, r.to.x, e);
            transform.setPosition(position);
            break;
        }
        case Kind::Rotate:
            transform.setRotation(done ? r.toRotation : glm::slerp(r.fromRotation, r.toRotation, e));
            break;
        case Kind::Scale: transform.setLocalScale(done ? r.to : glm::mix(r.from, r.to, e)); break;
        case Kind::ShakeScale: transform.setLocalScale(done ? r.from : r.from + shakeOffset(r, t)); break;
        case Kind::Fade: {
            MeshRenderer* renderer = rendererOf(*object);
            Material* material = renderer ? renderer->material(r.material) : nullptr;
            if (!material) return false;
            material->color.a = done ? r.to.x : glm::mix(r.from.x, r.to.x, e);
            break;
        }
    }
    return true;
}

void Tweens::step() {
    float dt = Time::deltaTime();
    long frame = Time::frameCount();
    // By index and up to the count at the start: nothing here starts tweens, but be safe.
    for (size_t i = 0, count = running_.size(); i < count; ++i) {
        Running& r = running_[i];
        if (r.dead || r.startedInFrame == frame) continue;
        // Summed in double, so many small frame times add little rounding error on long tweens.
        r.elapsed += double(dt);
        // A duration of 0.3 with 0.2999995 elapsed counts as done, instead of costing one more
        // frame. The first test also keeps the division below from dividing by zero.
        bool done = !(r.duration > 0.0f) || r.elapsed >= double(r.duration) - kTimeEpsilon;
        float t = done ? 1.0f : float(r.elapsed / double(r.duration));
        // apply() runs before the flag is set, so a finishing tween still writes its final value.
        if (!apply(r, t, easeValue(r.ease, t)) || done) r.dead = true;
    }
    // Removal waits until the loop is over so that indices do not shift under it, and it keeps the
    // order of the rest, which decides who writes last.
    std::erase_if(running_, [](const Running& r) { return r.dead; });
}

// Only marks the entry, which stays listed until the next step(). Killing the same tween twice
// therefore returns true, then false.
bool Tweens::kill(TweenId id) {
    for (auto& r : running_)
        if (r.id == id && !r.dead) {
            r.dead = true;
            return true;
        }
    return false;
}

int Tweens::killTweens(const GameObject& target) {
    int killed = 0;
    // Compares object ids, so no target has to be looked up; entries already dead are not counted
    // again.
    for (auto& r : running_)
        if (!r.dead && r.target.id() == target.objectId()) {
            r.dead = true;
            ++killed;
        }
    return killed;
}

// An ended tween is either flagged or already erased, and both read as false. So does one whose
// object is being destroyed, even before step() has noticed.
bool Tweens::running(TweenId id) const {
    if (!id) return false;
    for (const auto& r : running_)
        if (r.id == id) return !r.dead && r.target.get() && !r.target->destroying();
    return false;
}

int Tweens::runningOn(const GameObject& target) const {
    int count = 0;
    // A tween counts from the moment it is added, before it first moves; a killed one drops out at
    // once.
    for (const auto& r : running_)
        if (!r.dead && r.target.id() == target.objectId()) ++count;
    return count;
}

// --- call-site functions -----------------------------------------------------------------------

namespace tween {

namespace {
// The tweens of the engine whose scene holds `target`; none for a template's object.
Tweens* tweens(const GameObject& target) {
    // The scene is tested here because the service is reached through it; Tweens still makes its
    // own check, which also turns away objects being destroyed.
    Scene* scene = target.scene();
    return scene ? &scene->engine().service<Tweens>() : nullptr;
}
}  // namespace

TweenId move(GameObject& target, const glm::vec3& worldPosition, float duration, Ease ease) {
    Tweens* t = tweens(target);
    return t ? t->move(target, worldPosition, duration, ease) : TweenId{};
}
TweenId moveHeight(GameObject& target, float worldY, float duration, Ease ease) {
    Tweens* t = tweens(target);
    return t ? t->moveHeight(target, worldY, duration, ease) : TweenId{};
}
TweenId rotate(GameObject& target, const glm::vec3& worldEulerDegrees, float duration, Ease ease) {
    Tweens* t = tweens(target);
    return t ? t->rotate(target, worldEulerDegrees, duration, ease) : TweenId{};
}
TweenId scale(GameObject& target, const glm::vec3& localScale, float duration, Ease ease) {
    Tweens* t = tweens(target);
    return t ? t->scale(target, localScale, duration, ease) : TweenId{};
}
TweenId shakeScale(GameObject& target, const ShakeOptions& options) {
    Tweens* t = tweens(target);
    return t ? t->shakeScale(target, options) : TweenId{};
}
TweenId fade(GameObject& target, int materialIndex, float alpha, float duration, Ease ease) {
    Tweens* t = tweens(target);
    return t ? t->fade(target, materialIndex, alpha, duration, ease) : TweenId{};
}
int killTweens(const GameObject& target) {
    // Without a scene there is no service to ask, so the answer is 0.
    Tweens* t = tweens(target);
    return t ? t->killTweens(target) : 0;
}

}  // namespace tween

}  // namespace engine
