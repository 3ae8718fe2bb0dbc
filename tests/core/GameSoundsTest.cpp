// The game's effects as the synthesiser makes them: short, audible, safe to play at full volume,
// and no two alike enough to be mistaken for each other.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/GameSounds.h"
#include "platform/engine/Engine.h"

namespace {

float peakOf(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// What an ear hears of an effect, coarsely: the energy in each of 16 pitch bands (150 Hz to
// 5 kHz, a third of an octave apart) in each 20 ms of it, from a Goertzel filter per band.
std::vector<double> spectrogram(const std::vector<float>& samples, size_t windows) {
    constexpr size_t kBands = 16;
    const size_t window = engine::synth::kSampleRate / 50;
    std::vector<double> out(windows * kBands, 0.0);
    for (size_t w = 0; w < windows && w * window < samples.size(); ++w)
        for (size_t band = 0; band < kBands; ++band) {
            const double hz = 150.0 * std::pow(2.0, double(band) / 3.0);
            const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / engine::synth::kSampleRate);
            double s1 = 0, s2 = 0;
            for (size_t i = w * window; i < std::min(samples.size(), (w + 1) * window); ++i) {
                const double s0 = samples[i] + coefficient * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            out[w * kBands + band] = std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2));
        }
    return out;
}

// How alike two effects sound, from 0 (nothing in common) to 1 (the same pitches at the same
// moments): the cosine of their spectrograms. A rising blip and a falling one score low.
double likeness(const std::vector<float>& a, const std::vector<float>& b) {
    const size_t windows = (std::max(a.size(), b.size()) + engine::synth::kSampleRate / 50 - 1) / (engine::synth::kSampleRate / 50);
    const auto x = spectrogram(a, windows), y = spectrogram(b, windows);
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        xy += x[i] * y[i];
        xx += x[i] * x[i];
        yy += y[i] * y[i];
    }
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
}

TEST(GameSoundsTest, EveryEffectIsShortAudibleAndNeverClips) {
    std::set<std::string> names;
    for (GameSound sound : kAllGameSounds) {
        const std::string name = soundName(sound);
        EXPECT_TRUE(names.insert(name).second) << "two effects are called " << name;
        const auto samples = engine::synth::render(soundRecipe(sound));
        const float seconds = float(samples.size()) / engine::synth::kSampleRate;
        // A step or a button press comes in quick runs: each must be over before the next.
        const float longest = sound == GameSound::Step || sound == GameSound::Button ? 0.06f : 0.9f;
        EXPECT_GT(seconds, 0.02f) << name;
        EXPECT_LE(seconds, longest) << name;
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); })) << name;
        EXPECT_LE(peakOf(samples), engine::synth::kPeak + 1e-6f) << name;
        EXPECT_GT(peakOf(samples), 0.2f) << name << " is too quiet to hear on a phone";
        // It ends in silence, so stopping it never clicks.
        EXPECT_LT(std::abs(samples.back()), 0.01f) << name;
    }
}

// Keeps the samples it is handed, by id.
class KeepingBackend : public engine::AudioBackend {
public:
    explicit KeepingBackend(std::vector<std::vector<float>>& kept) : kept_(kept) {}
    void load(int id, const std::vector<float>& samples, int) override {
        kept_.resize(std::max(kept_.size(), size_t(id) + 1));
        kept_[size_t(id)] = samples;
    }
    void play(int) override {}

private:
    std::vector<std::vector<float>>& kept_;
};

TEST(GameSoundsTest, EachEffectPlaysAsItsOwnRecipeMakesItWhenFirstHeard) {
    engine::Engine engine(engine::onDiskConfig("assets"));  // no content is read
    auto& audio = engine.service<engine::Audio>();
    defineGameSounds(audio);
    std::vector<std::vector<float>> kept;
    audio.setBackend(std::make_unique<KeepingBackend>(kept));
    EXPECT_TRUE(kept.empty()) << "an effect was made before anything played it";
    // The last first, so that an effect made for the wrong name shows.
    for (auto sound = kAllGameSounds.rbegin(); sound != kAllGameSounds.rend(); ++sound) audio.play(soundName(*sound));
    ASSERT_EQ(kept.size(), kAllGameSounds.size());
    for (size_t i = 0; i < kAllGameSounds.size(); ++i)
        EXPECT_EQ(kept[i], engine::synth::render(soundRecipe(kAllGameSounds[i]))) << soundName(kAllGameSounds[i]);
}

TEST(GameSoundsTest, NoTwoEffectsSoundAlike) {
    std::vector<std::vector<float>> rendered;
    for (GameSound sound : kAllGameSounds) rendered.push_back(engine::synth::render(soundRecipe(sound)));
    for (size_t i = 0; i < rendered.size(); ++i)
        for (size_t j = i + 1; j < rendered.size(); ++j)
            EXPECT_LT(likeness(rendered[i], rendered[j]), 0.8)
                << soundName(kAllGameSounds[i]) << " and " << soundName(kAllGameSounds[j]);
}

}  // namespace
