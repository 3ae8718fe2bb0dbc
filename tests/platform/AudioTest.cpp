// The audio service and the synthesiser it plays: what a frame starts, muting, the backend's
// view, and effects that are safe to play (finite, never past full scale, as long as asked).
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/sound/Audio.h"
#include "platform/sound/Synth.h"

namespace engine {
namespace {

struct BackendLog {
    std::vector<std::pair<int, size_t>> loaded;  // id, sample count
    std::vector<int> played;
    std::vector<int> playedUnloaded;  // asked to play what it was never handed
};

class RecordingBackend : public AudioBackend {
public:
    explicit RecordingBackend(BackendLog& log) : log_(log) {}
    void load(int id, const std::vector<float>& samples, int) override { log_.loaded.push_back({id, samples.size()}); }
    void play(int id) override {
        log_.played.push_back(id);
        const auto& loaded = log_.loaded;
        if (std::none_of(loaded.begin(), loaded.end(), [&](const auto& entry) { return entry.first == id; }))
            log_.playedUnloaded.push_back(id);
    }

private:
    BackendLog& log_;
};

class AudioTest : public ::testing::Test {
protected:
    // The sound needs no content: the folder is never read.
    Engine engine_{onDiskConfig("assets")};
    Audio& audio() { return engine_.service<Audio>(); }
};

TEST_F(AudioTest, AFrameListsWhatItStartedAndTheNextStartsEmpty) {
    audio().define("pick", {0.1f, 0.2f}, 22050);
    engine_.frame(0.016f);
    audio().play("pick");
    audio().play("pick");
    audio().play("never-made");  // still heard by the trace: the game's wiring is what is checked
    EXPECT_EQ(audio().thisFrame(), (std::vector<std::string>{"pick", "pick", "never-made"}));
    engine_.frame(0.016f);
    EXPECT_TRUE(audio().thisFrame().empty());
}

TEST_F(AudioTest, MutedNothingStartsAndNothingIsRecorded) {
    BackendLog log;
    audio().define("pack", {0.5f}, 22050);
    audio().setBackend(std::make_unique<RecordingBackend>(log));
    engine_.frame(0.016f);
    audio().setMuted(true);
    audio().play("pack");
    EXPECT_TRUE(audio().thisFrame().empty());
    EXPECT_TRUE(log.played.empty());
    audio().setMuted(false);
    audio().play("pack");
    EXPECT_EQ(log.played, std::vector<int>{0});
}

TEST_F(AudioTest, ABackendGetsEveryEffectDefinedBeforeAndAfterItAndPlaysOnlyKnownOnes) {
    BackendLog log;
    audio().define("a", std::vector<float>(3), 22050);
    audio().define("b", std::vector<float>(5), 22050);
    audio().setBackend(std::make_unique<RecordingBackend>(log));
    audio().define("c", std::vector<float>(7), 22050);
    audio().define("a", std::vector<float>(9), 22050);  // redefined: same id, new samples
    EXPECT_EQ(log.loaded, (std::vector<std::pair<int, size_t>>{{0, 3}, {1, 5}, {2, 7}, {0, 9}}));
    audio().play("c");
    audio().play("unknown");
    audio().play("a");
    EXPECT_EQ(log.played, (std::vector<int>{2, 0}));
}

TEST_F(AudioTest, AnEffectMadeOnFirstUseIsMadeOnceAndHandedOverBeforeItPlays) {
    int made = 0;
    audio().define("clap", [&] { ++made; return std::vector<float>(4, 0.5f); }, 22050);
    audio().define("sulk", [&] { ++made; return std::vector<float>(6, 0.5f); }, 22050);
    engine_.frame(0.016f);
    audio().play("clap");  // heard by the trace, but no backend wants the samples
    EXPECT_EQ(audio().thisFrame(), std::vector<std::string>{"clap"});
    BackendLog first;
    audio().setBackend(std::make_unique<RecordingBackend>(first));
    audio().setMuted(true);
    audio().play("clap");
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(first.loaded.empty());
    audio().setMuted(false);
    audio().play("clap");
    audio().play("clap");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first.loaded, (std::vector<std::pair<int, size_t>>{{0, 4}}));
    EXPECT_EQ(first.played, (std::vector<int>{0, 0}));

    // A later backend gets what is made at once and the rest when it first plays.
    BackendLog second;
    audio().setBackend(std::make_unique<RecordingBackend>(second));
    EXPECT_EQ(second.loaded, (std::vector<std::pair<int, size_t>>{{0, 4}}));
    audio().play("sulk");
    audio().play("clap");
    EXPECT_EQ(made, 2);
    EXPECT_EQ(second.loaded, (std::vector<std::pair<int, size_t>>{{0, 4}, {1, 6}}));
    EXPECT_EQ(second.played, (std::vector<int>{1, 0}));
    EXPECT_TRUE(first.playedUnloaded.empty());
    EXPECT_TRUE(second.playedUnloaded.empty());
}

TEST(EnvelopeTest, RisesDecaysHoldsAndReleasesToSilence) {
    const synth::Envelope e{.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .hold = 0.2f, .release = 0.1f};
    const std::pair<float, float> table[] = {{-0.01f, 0.0f}, {0.0f, 0.0f}, {0.05f, 0.5f}, {0.1f, 1.0f}, {0.15f, 0.75f},
                                             {0.3f, 0.5f},   {0.45f, 0.25f}, {0.5f, 0.0f}, {0.6f, 0.0f}};
    for (auto [t, level] : table) EXPECT_NEAR(e.level(t), level, 1e-4f) << "at " << t;
    EXPECT_FLOAT_EQ(e.length(), 0.5f);
}

TEST(SynthTest, RendersTheEffectsLengthFiniteAndBelowThePeak) {
    using synth::Wave;
    // Loud voices stacked on each other would clip without the mix's scaling; a zero-length
    // envelope and a zero pitch must not divide by zero.
    const synth::Effect effects[] = {
        {{{.wave = Wave::Square, .gain = 4.0f, .envelope = {.decay = 0.2f}},
          {.wave = Wave::Sine, .gain = 4.0f, .envelope = {.decay = 0.2f}},
          {.wave = Wave::Noise, .gain = 4.0f, .envelope = {.decay = 0.1f}, .brightness = 0.0f}}},
        {{{.wave = Wave::Triangle, .startHz = 0.0f, .endHz = 0.0f, .delay = 0.1f,
           .envelope = {.attack = 0.0f, .decay = 0.0f, .release = 0.0f}}}},
        {},
    };
    for (const auto& effect : effects) {
        const auto samples = synth::render(effect);
        EXPECT_EQ(samples.size(), size_t(std::ceil(synth::length(effect) * synth::kSampleRate)));
        for (float s : samples) {
            ASSERT_TRUE(std::isfinite(s));
            ASSERT_LE(std::abs(s), synth::kPeak + 1e-6f);
        }
    }
    const auto loud = synth::render(effects[0]);
    float peak = 0.0f;
    for (float s : loud) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, synth::kPeak, 1e-3f) << "a loud mix is scaled to the peak, not left quiet";
}

TEST(SynthTest, OneSeedRendersTheSameNoiseAndAnotherSeedOther) {
    const synth::Effect noise{{{.wave = synth::Wave::Noise, .envelope = {.decay = 0.05f}}}};
    EXPECT_EQ(synth::render(noise, 3), synth::render(noise, 3));
    EXPECT_NE(synth::render(noise, 3), synth::render(noise, 4));
}

}  // namespace
}  // namespace engine
