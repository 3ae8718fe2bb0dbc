#include "platform/web/WebAudio.h"

#include <emscripten.h>

namespace engine::web {

namespace {

// The page's side keeps, in Module.audio, the context (once a touch has made it; named in quotes,
// as the page reads it and the Closure Compiler would rename it) and each effect's samples, turned into an AudioBuffer the first time it plays. A failure of the browser's
// (a context it refuses, a sample rate it cannot take) leaves that effect silent and the game as it is.
EM_JS(int, webAudioOpen, (), {
    var AudioContext = window['AudioContext'] || window['webkitAudioContext'];
    if (!AudioContext) return 0;
    var audio = Module['audio'] = {'context': null, sounds: []};
    // The events that count as the player's own for the browser's autoplay rule (a touchstart does not).
    var unlock = function() {
        try {
            if (!audio['context']) audio['context'] = new AudioContext();
            if (audio['context'].state != 'running') audio['context'].resume().catch(function() {});
        } catch (e) {
        }
    };
    ['touchend', 'mousedown', 'keydown'].forEach(function(name) { addEventListener(name, unlock, true); });
    return 1;
});

EM_JS(void, webAudioLoad, (int id, const float* samples, int count, int sampleRate), {
    var first = samples >> 2;
    Module['audio'].sounds[id] = {samples: HEAPF32.slice(first, first + count), rate: sampleRate, buffer: null};
});

EM_JS(void, webAudioPlay, (int id), {
    var audio = Module['audio'], sound = audio.sounds[id], context = audio['context'];
    if (!sound || !context || context.state != 'running') return;
    try {
        if (!sound.buffer) {
            sound.buffer = context.createBuffer(1, sound.samples.length, sound.rate);
            sound.buffer.getChannelData(0).set(sound.samples);
        }
        var source = context.createBufferSource();
        source.buffer = sound.buffer;
        source.connect(context.destination);
        source.start();
    } catch (e) {
    }
});

class WebAudio : public AudioBackend {
public:
    void load(int id, const std::vector<float>& samples, int sampleRate) override {
        if (id >= 0) webAudioLoad(id, samples.data(), int(samples.size()), sampleRate);
    }
    void play(int id) override {
        if (id >= 0) webAudioPlay(id);
    }
};

}  // namespace

std::unique_ptr<AudioBackend> openWebAudio() {
    if (!webAudioOpen()) return nullptr;
    return std::make_unique<WebAudio>();
}

}  // namespace engine::web
