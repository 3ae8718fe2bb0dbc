// A small synthesiser for short sound effects, made once at start-up so that no sound file ships:
// a few oscillators and noise, each voice with its own pitch glide and envelope, mixed into one
// mono buffer of floats in [-1, 1].
#pragma once

#include <cstdint>
#include <vector>

namespace engine::synth {

constexpr int kSampleRate = 22050;
// The loudest a mixed effect is allowed to peak, below full scale so a phone speaker never clips.
constexpr float kPeak = 0.8f;

enum class Wave { Sine, Triangle, Square, Noise };

// Attack to full level, decay to `sustain`, hold there, release to silence; seconds and levels.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.0f;
    float hold = 0.0f;
    float release = 0.02f;

    float length() const { return attack + decay + hold + release; }
    // The level at `t` seconds after the voice starts: 0 before it and after its release.
    float level(float t) const;
};

struct Voice {
    Wave wave = Wave::Sine;
    float startHz = 440.0f;  // the pitch glides from startHz to endHz over the envelope, by ratio
    float endHz = 440.0f;
    float delay = 0.0f;      // seconds after the effect starts
    float gain = 1.0f;
    Envelope envelope{};
    float brightness = 1.0f;  // noise only: 1 leaves it white, towards 0 a one-pole low-pass darkens it
};

struct Effect {
    std::vector<Voice> voices;
};

// The effect's length in seconds: until its last voice has been released.
float length(const Effect& effect);

// The samples of the effect at kSampleRate. Its noise comes from `seed`, so one seed always
// renders the same samples. The mix is scaled so its loudest sample is at most kPeak, and never
// holds a NaN or an infinity.
std::vector<float> render(const Effect& effect, uint32_t seed = 1);

}  // namespace engine::synth
