// Particle effects: bursts of small coloured quads thrown from an object, with velocity, gravity,
// drag and a lifetime (confetti by default), simulated in frame step 6 in world space. Data for a
// renderer to draw; nothing here draws.
//
// The rules:
// - play() starts emitting: `bursts` bursts of `count` particles, the first in the next step 6,
//   then one every `burstInterval` seconds. Playing again while playing starts the bursts over;
//   particles already flying fly on.
// - stop() ends the emission and clears every particle at once: the effect is gone.
//   stopEmitting() ends the emission only and lets live particles finish their lives.
// - isPlaying() is true from play() while bursts remain or any particle is alive.
// - Particles are born at the object's world position, thrown inside a cone of half-angle
//   `spread` around `direction` (in the object's local frame, turned by its world rotation),
//   and then belong to the world: moving the object moves none of them.
// - Nothing moves while the object is inactive in the hierarchy; the particles wait where they are.
// - Randomness comes from engine::Random, so a seed reproduces every particle.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/objects/GameObject.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};  // world units
    glm::vec3 velocity{0.0f};  // world units per second
    glm::vec4 color{1.0f};     // as emitted
    float size = 0.1f;         // edge of the quad, world units
    float rotation = 0.0f;     // degrees about the line of sight, for a renderer that spins quads
    float spin = 0.0f;         // degrees per second
    float age = 0.0f;          // seconds since birth
    float lifetime = 1.0f;     // seconds; the particle goes when its age reaches it

    // The colour to draw now: alpha falls to 0 over the last quarter of the particle's life.
    glm::vec4 currentColor() const;
};

class ParticleSystem : public Component {
public:
    static constexpr const char* kTypeName = "ParticleSystem";
    static void describe(TypeBuilder<ParticleSystem>& t);

    // Authored; defaults make a short burst of confetti shot upwards. Content refuses values
    // outside the ranges given; values set in code are clamped into them where they are used.
    int count = 60;                       // particles per burst, 0..10000
    int bursts = 1;                       // bursts per play(), 1..100
    float burstInterval = 0.25f;          // seconds between bursts, >= 0
    float lifetime = 2.0f;                // seconds, > 0; each particle lives 75% to 100% of it
    float speed = 4.0f;                   // world units per second; each particle 60% to 100% of it
    float spread = 35.0f;                 // degrees, 0..180, the half-angle of the throwing cone
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // local, need not be of unit length (zero: up)
    float gravity = 6.0f;                 // world units per second squared, pulling to world -y
    float drag = 1.2f;                    // per second, >= 0: how fast the air slows a particle
    float size = 0.08f;                   // world units, >= 0
    std::vector<glm::vec4> colors{{0.95f, 0.26f, 0.21f, 1.0f}, {1.0f, 0.76f, 0.03f, 1.0f}, {0.30f, 0.69f, 0.31f, 1.0f},
                                  {0.13f, 0.59f, 0.95f, 1.0f}, {0.61f, 0.15f, 0.69f, 1.0f}, {1.0f, 0.6f, 0.8f, 1.0f}};
                                          // each particle takes one at random; none: white
    bool playOnAwake = false;

    void play();
    void stop();
    void stopEmitting();
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool emitting() const { return emitting_; }

    // The live particles, oldest first.
    const std::vector<Particle>& particles() const { return particles_; }

    // The most particles one system keeps; bursts beyond it are cut short.
    static constexpr size_t kMaxParticles = 20000;

    void awake() override;
    // One step of frame step 6; called by the engine.
    void simulate(float dt);

private:
    void emitBurst();

    std::vector<Particle> particles_;
    bool emitting_ = false;
    int burstsLeft_ = 0;
    float untilNextBurst_ = 0.0f;
    long playedInFrame_ = -1;
};

}  // namespace engine
