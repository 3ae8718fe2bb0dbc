/*
 * Throws bursts of particles and moves them in world space, keeping them in a plain list for
 * others to read. play only arms a burst counter and a clock; the particles are made in simulate,
 * which the ParticleSystems service calls once per step. Each step ages and removes old particles,
 * moves the rest, and only then emits the bursts that are due, so a new particle is first seen at
 * its origin with age 0. Public settings can be changed in code at any time, so they are clamped
 * again where they are used.
 */
#include "platform/motion/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Shared by the content check and the clamp in emitBurst, so content and code meet the same limit.
constexpr int kMaxCount = 10000;
constexpr int kMaxBursts = 100;

// The particle systems of the live scene, simulated in step 6 in creation order.
struct ParticleSystems : Service {
    std::vector<Ref<ParticleSystem>> systems;

    static constexpr StepAt kStepAt = frame_order::kParticles;
    void step() override {
        float dt = Time::deltaTime();
        std::erase_if(systems, [](const Ref<ParticleSystem>& s) { return !s.get(); });
        for (size_t i = 0, count = systems.size(); i < count; ++i) {
            ParticleSystem* system = systems[i].get();
            if (!system || system->gameObject().destroying() || !system->gameObject().activeInHierarchy()) continue;
            system->simulate(dt);
        }
    }
};

float random01() {
    // A float holds every whole number up to 2^24 exactly, so each step is exact and the largest,
    // 16777215 / 16777216, stays below 1.
    constexpr int kSteps = 1 << 24;
    return float(Random::range(0, kSteps)) / float(kSteps);
}

float randomBetween(float low, float high) { return low + (high - low) * random01(); }

// Applied before clamping, because std::clamp would pass NaN on.
float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

glm::vec3 anyPerpendicular(const glm::vec3& unit) {
    // Crossing with a nearly parallel axis would give a vector too short to normalise well. With x
    // below 0.9 the cross product is at least about 0.43 long.
    glm::vec3 other = std::fabs(unit.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(unit, other));
}

bool inUnitRange(const glm::vec4& color) {
    for (int k = 0; k < 4; ++k)
        if (!(color[k] >= 0.0f && color[k] <= 1.0f)) return false;
    return true;
}

}  // namespace

glm::vec4 Particle::currentColor() const {
    // With a lifetime of 2 and an age of 1.75, 0.25 seconds remain of a 0.5 second fade, so alpha
    // is halved. A lifetime of 0 gives alpha 0 without dividing.
    float remaining = lifetime - age;
    float fadeSpan = 0.25f * lifetime;
    float fade = fadeSpan > 0.0f ? std::clamp(remaining / fadeSpan, 0.0f, 1.0f) : 0.0f;
    return {color.r, color.g, color.b, color.a * fade};
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("count", &ParticleSystem::count)
        .field("bursts", &ParticleSystem::bursts)
        .field("burstInterval", &ParticleSystem::burstInterval)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("spread", &ParticleSystem::spread)
        .field("direction", &ParticleSystem::direction)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("size", &ParticleSystem::size)
        .field("colors", &ParticleSystem::colors)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .method("Play", &ParticleSystem::play)
        .method("Stop", &ParticleSystem::stop)
        .check([](ParticleSystem& p, const Json& fields, LoadContext& ctx) {
            auto refuse = [&](const char* field, const std::string& message) { return ctx.failAtField(fields, field, message); };
            if (p.count < 0 || p.count > kMaxCount) return refuse("count", "expected 0 to " + std::to_string(kMaxCount));
            if (p.bursts < 1 || p.bursts > kMaxBursts) return refuse("bursts", "expected 1 to " + std::to_string(kMaxBursts));
            // Written as a negated comparison so that NaN is refused too; "less than 0" would let
            // it pass. The checks below use the same form.
            if (!(p.burstInterval >= 0.0f)) return refuse("burstInterval", "expected seconds of at least 0");
            if (!(p.lifetime > 0.0f)) return refuse("lifetime", "expected seconds above 0");
            if (!(p.speed >= 0.0f)) return refuse("speed", "expected a speed of at least 0");
            if (!(p.spread >= 0.0f && p.spread <= 180.0f)) return refuse("spread", "expected degrees from 0 to 180");
            if (!std::isfinite(p.gravity)) return refuse("gravity", "expected a finite number");
            if (!(p.drag >= 0.0f)) return refuse("drag", "expected at least 0");
            if (!(p.size >= 0.0f)) return refuse("size", "expected a size of at least 0");
            for (size_t i = 0; i < p.colors.size(); ++i)
                if (!inUnitRange(p.colors[i]))
                    return ctx.failAtPath(fields, {"colors", std::to_string(i)}, "expected colour values from 0 to 1");
            return true;
        });
}

void ParticleSystem::awake() {
    if (!gameObject().scene()) return;  // templates never play
    engine().service<ParticleSystems>().systems.push_back(Ref<ParticleSystem>(this));
    if (playOnAwake) play();
}

void ParticleSystem::play() {
    if (!gameObject().scene()) return;
    emitting_ = true;
    // At least one burst is armed, even if code set bursts to 0. The clock at 0 makes it due in
    // the next simulate.
    burstsLeft_ = std::clamp(bursts, 1, kMaxBursts);
    untilNextBurst_ = 0.0f;
    playedInFrame_ = Time::frameCount();
}

void ParticleSystem::stop() {
    stopEmitting();
    particles_.clear();
}

void ParticleSystem::stopEmitting() {
    emitting_ = false;
    burstsLeft_ = 0;
}

void ParticleSystem::emitBurst() {
    int wanted = std::clamp(count, 0, kMaxCount);
    // The inner min keeps the unsigned subtraction from wrapping. With 19980 particles alive and a
    // count of 60, room is 20 and the burst is cut to 20.
    size_t room = kMaxParticles - std::min(kMaxParticles, particles_.size());
    size_t made = std::min(size_t(wanted), room);
    if (made == 0) return;

    const Transform& t = transform();
    glm::vec3 origin = t.position();
    glm::vec3 local = glm::length(direction) > 1e-6f && std::isfinite(glm::length(direction))
                          ? glm::normalize(direction)
                          : glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec3 axis = glm::normalize(t.rotation() * local);
    // axis, side and up form a perpendicular set of unit vectors, so up needs no normalising and
    // every heading below has length 1.
    glm::vec3 side = anyPerpendicular(axis);
    glm::vec3 up = glm::cross(axis, side);
    // A spread of 0 gives cosine 1 and sends everything along the axis; 90 covers half a sphere
    // and 180, with cosine -1, all of it.
    float cosSpread = std::cos(glm::radians(std::clamp(finiteOr(spread, 0.0f), 0.0f, 180.0f)));
    float baseSpeed = std::max(0.0f, finiteOr(speed, 0.0f));
    float baseLife = std::max(0.0f, finiteOr(lifetime, 0.0f));
    float edge = std::max(0.0f, finiteOr(size, 0.0f));

    particles_.reserve(particles_.size() + made);
    for (size_t i = 0; i < made; ++i) {
        // Uniform over the cone's cap: the cosine of the angle from the axis is uniform.
        float cosAngle = 1.0f - random01() * (1.0f - cosSpread);
        // Rounding can push the difference slightly below 0, which would make the root NaN.
        float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
        float around = random01() * 2.0f * kPi;
        glm::vec3 heading = axis * cosAngle + (side * std::cos(around) + up * std::sin(around)) * sinAngle;

        // The random draws come in a fixed order, angles first and colour last. Adding, removing
        // or reordering one changes the particles a given seed produces.
        Particle p;
        p.position = origin;
        // A speed of 4 gives 2.4 to 4, which spreads the burst in depth.
        p.velocity = heading * (baseSpeed * randomBetween(0.6f, 1.0f));
        p.lifetime = baseLife * randomBetween(0.75f, 1.0f);
        p.size = edge;
        p.rotation = randomBetween(0.0f, 360.0f);
        p.spin = randomBetween(-360.0f, 360.0f);
        if (!colors.empty()) p.color = colors[size_t(Random::range(0, int(colors.size())))];
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    // A bad dt counts as 0: nothing moves, but a burst that is due is still emitted.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    for (auto& p : particles_) p.age += dt;
    // Erasing this way keeps the order, so the list stays oldest first. The negated test also
    // drops a particle whose age is NaN.
    std::erase_if(particles_, [](const Particle& p) { return !(p.age < p.lifetime); });

    float pull = finiteOr(gravity, 0.0f);
    // Exponential decay makes the slowing independent of the step size: two steps of half the time
    // multiply to the same factor as one full step.
    float damping = std::exp(-std::max(0.0f, finiteOr(drag, 0.0f)) * dt);
    for (auto& p : particles_) {
        // Velocity is updated before position, so this step's pull and drag already count in this
        // step's movement.
        p.velocity.y -= pull * dt;
        p.velocity *= damping;
        p.position += p.velocity * dt;
        p.rotation = std::fmod(p.rotation + p.spin * dt, 360.0f);
    }

    if (!emitting_) return;
    // Playing starts the clock at that frame: the first burst comes now, the next an interval later.
    if (playedInFrame_ != Time::frameCount()) untilNextBurst_ -= dt;
    float interval = std::max(0.0f, finiteOr(burstInterval, 0.0f));
    // A long step can owe several bursts. With an interval of 0.25 and the clock at -0.35, one
    // burst brings it to -0.1 and another to 0.15. Adding the interval instead of resetting the
    // clock keeps the rhythm, and an interval of 0 empties the counter in one step.
    while (burstsLeft_ > 0 && untilNextBurst_ <= 1e-6f) {
        emitBurst();
        --burstsLeft_;
        untilNextBurst_ += interval;
    }
    if (burstsLeft_ == 0) emitting_ = false;
}

}  // namespace engine
