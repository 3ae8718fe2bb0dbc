/*
 * Renders an effect by adding its voices, one after another, into a single buffer sized from the
 * longest of them, then cleaning and scaling the finished mix. Each voice is an oscillator or
 * filtered noise, multiplied by its gain and envelope. One noise generator runs through the voices
 * in order, so reordering noise voices changes the samples.
 */
#include "platform/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

// Each stage passed is subtracted, so `t` counts from the current stage's start. A stage of length
// 0 fails its `<` test and is never divided by. With the defaults, t = 0.03 is 0.025 into the
// decay of 0.05: level 0.5.
float Envelope::level(float t) const {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) return 1.0f + (sustain - 1.0f) * (t / decay);
    t -= decay;
    if (t < hold) return sustain;
    t -= hold;
    // An effect with no sustain has already decayed to silence: its release is a tail of nothing.
    if (t < release) return sustain * (1.0f - t / release);
    return 0.0f;
}

float length(const Effect& effect) {
    float longest = 0.0f;
    for (const Voice& voice : effect.voices) longest = std::max(longest, voice.delay + voice.envelope.length());
    return longest;
}

namespace {

// A small xorshift: the noise must not depend on the standard library's generators, so every
// compiler and front end renders the same effect.
class Noise {
public:
    // A xorshift state of 0 would stay 0 for ever, hence the substitute.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_) / float(UINT32_MAX) * 2.0f - 1.0f;
    }

private:
    uint32_t state_;
};

float oscillator(Wave wave, double phase) {
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return float(std::sin(2.0 * std::numbers::pi * cycle));
        case Wave::Triangle: return float(cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle);
        case Wave::Square: return cycle < 0.5 ? 0.6f : -0.6f;  // softer than a full square, which is harsh
        case Wave::Noise: return 0.0f;
    }
    return 0.0f;
}

void addVoice(std::vector<float>& out, const Voice& voice, Noise& noise) {
    const float seconds = voice.envelope.length();
    const size_t first = size_t(std::max(0.0f, voice.delay) * kSampleRate);
    const size_t count = size_t(seconds * kSampleRate);
    // At least 1 Hz each, so the ratio below is never a division by zero.
    const double startHz = std::max(1.0f, voice.startHz), endHz = std::max(1.0f, voice.endHz);
    const float smoothing = std::clamp(voice.brightness, 0.01f, 1.0f);
    double phase = 0.0;
    float filtered = 0.0f;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = float(i) / kSampleRate;
        float sample;
        if (voice.wave == Wave::Noise) {
            filtered += smoothing * (noise.next() - filtered);
            sample = filtered;
        } else {
            // Equal times give equal ratios: 440 to 880 Hz passes about 622 at the midpoint, not
            // 660.
            const double hz = startHz * std::pow(endHz / startHz, seconds > 0.0f ? t / seconds : 0.0f);
            sample = oscillator(voice.wave, phase);
            // Summing the phase step by step keeps the wave continuous while its pitch moves.
            phase += hz / kSampleRate;
        }
        out[first + i] += sample * voice.gain * voice.envelope.level(t);
    }
}

}  // namespace

std::vector<float> render(const Effect& effect, uint32_t seed) {
    std::vector<float> out(size_t(std::ceil(length(effect) * kSampleRate)), 0.0f);
    Noise noise(seed);
    for (const Voice& voice : effect.voices) addVoice(out, voice, noise);
    float loudest = 0.0f;
    for (float& sample : out) {
        // Done before the peak is taken, as one infinity would scale the rest to nothing.
        if (!std::isfinite(sample)) sample = 0.0f;
        loudest = std::max(loudest, std::abs(sample));
    }
    // Only ever scales down: a peak of 1.6 halves the mix, a quiet effect stays quiet.
    if (loudest > kPeak)
        for (float& sample : out) sample *= kPeak / loudest;
    return out;
}

}  // namespace engine::synth
