#include "core/GameSounds.h"

#include <vector>

#include "platform/ui/Ui.h"

using engine::synth::Effect;
using engine::synth::Envelope;
using engine::synth::Voice;
using engine::synth::Wave;

namespace {

// A plucked voice: a quick attack and a decay to silence.
Voice pluck(Wave wave, float startHz, float endHz, float decay, float gain = 1.0f, float delay = 0.0f) {
    return {.wave = wave, .startHz = startHz, .endHz = endHz, .delay = delay, .gain = gain,
            .envelope = {.attack = 0.004f, .decay = decay}};
}

Voice noiseBurst(float decay, float brightness, float gain, float delay = 0.0f, float attack = 0.002f) {
    return {.wave = Wave::Noise, .delay = delay, .gain = gain, .envelope = {.attack = attack, .decay = decay},
            .brightness = brightness};
}

// A held note that bends down: her disappointed "oh-oh".
Voice moan(float startHz, float endHz, float delay) {
    return {.wave = Wave::Triangle, .startHz = startHz, .endHz = endHz, .delay = delay, .gain = 0.8f,
            .envelope = {.attack = 0.02f, .decay = 0.06f, .sustain = 0.7f, .hold = 0.14f, .release = 0.12f}};
}

}  // namespace

const char* soundName(GameSound sound) {
    switch (sound) {
        case GameSound::Pick: return "pick";
        case GameSound::Step: return "step";
        case GameSound::Pack: return "pack";
        case GameSound::Refused: return "refused";
        case GameSound::Turn: return "turn";
        case GameSound::Trash: return "trash";
        case GameSound::PutBack: return "put-back";
        case GameSound::Clap: return "clap";
        case GameSound::Sulk: return "sulk";
        case GameSound::LevelPassed: return "level-passed";
        case GameSound::Button: return "button";
    }
    return "";
}

// Pitches stay in the middle of the range a phone speaker carries (about 150 Hz to 2 kHz), and
// nothing lasts longer than the gesture it answers.
Effect soundRecipe(GameSound sound) {
    switch (sound) {
        case GameSound::Pick:  // a rising blip: up it comes
            return {{pluck(Wave::Triangle, 520.0f, 900.0f, 0.09f), noiseBurst(0.012f, 0.6f, 0.25f)}};
        case GameSound::Step:  // a soft tick, quiet enough to repeat every few frames
            return {{pluck(Wave::Sine, 1250.0f, 1050.0f, 0.025f, 0.45f)}};
        case GameSound::Pack:  // a thud into the box, then a bright two-note chime
            return {{pluck(Wave::Sine, 170.0f, 85.0f, 0.13f), noiseBurst(0.05f, 0.15f, 0.5f),
                     pluck(Wave::Triangle, 660.0f, 660.0f, 0.16f, 0.5f, 0.04f),
                     pluck(Wave::Triangle, 990.0f, 990.0f, 0.2f, 0.45f, 0.09f)}};
        case GameSound::Refused:  // two low buzzes: no
            return {{pluck(Wave::Square, 230.0f, 190.0f, 0.08f, 0.7f), pluck(Wave::Square, 200.0f, 160.0f, 0.1f, 0.7f, 0.11f)}};
        case GameSound::Turn:  // a short swish with a little click
            return {{noiseBurst(0.08f, 0.45f, 0.6f, 0.0f, 0.03f), pluck(Wave::Sine, 700.0f, 950.0f, 0.05f, 0.35f)}};
        case GameSound::Trash:  // a falling tone over a rumble
            return {{pluck(Wave::Triangle, 420.0f, 110.0f, 0.32f, 0.8f), noiseBurst(0.22f, 0.08f, 0.7f, 0.02f, 0.02f)}};
        case GameSound::PutBack:  // the pick turned round: a falling blip
            return {{pluck(Wave::Triangle, 900.0f, 520.0f, 0.1f), noiseBurst(0.012f, 0.6f, 0.25f, 0.06f)}};
        case GameSound::Clap:  // three bright claps
            return {{noiseBurst(0.045f, 0.9f, 1.0f), noiseBurst(0.045f, 0.9f, 1.0f, 0.13f), noiseBurst(0.06f, 0.9f, 1.0f, 0.26f)}};
        case GameSound::Sulk:  // oh-oh, each lower
            return {{moan(330.0f, 262.0f, 0.0f), moan(277.0f, 208.0f, 0.3f)}};
        case GameSound::LevelPassed:  // a rising major arpeggio
            return {{pluck(Wave::Triangle, 523.3f, 523.3f, 0.25f, 0.7f), pluck(Wave::Triangle, 659.3f, 659.3f, 0.25f, 0.7f, 0.09f),
                     pluck(Wave::Triangle, 784.0f, 784.0f, 0.25f, 0.7f, 0.18f),
                     pluck(Wave::Triangle, 1046.5f, 1046.5f, 0.4f, 0.8f, 0.27f)}};
        case GameSound::Button:  // a dry click
            return {{pluck(Wave::Sine, 900.0f, 800.0f, 0.03f, 0.8f), noiseBurst(0.008f, 0.8f, 0.3f)}};
    }
    return {};
}

void defineGameSounds(engine::Audio& audio) {
    static std::array<std::vector<float>, kAllGameSounds.size()> rendered;  // empty until made
    for (size_t i = 0; i < kAllGameSounds.size(); ++i) {
        auto make = [i] {
            if (rendered[i].empty()) rendered[i] = engine::synth::render(soundRecipe(kAllGameSounds[i]));
            return rendered[i];
        };
        audio.define(soundName(kAllGameSounds[i]), make, engine::synth::kSampleRate);
    }
    audio.engine().service<engine::UiSystem>().setPressSound(soundName(GameSound::Button));
}

void playSound(engine::Engine& engine, GameSound sound) {
    engine.service<engine::Audio>().play(soundName(sound));
}
