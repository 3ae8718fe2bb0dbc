#include "platform/web/WebAudio.h"

#include <emscripten.h>

namespace engine::web {

namespace {

// The page's side (index.html) keeps the audio context, made on the player's first touch, click
// or key, and each effect's samples, turned into an AudioBuffer the first time it plays: a
// worker has no Web Audio, so the samples go to the page once, and each play is a word to it. A
// failure of the browser's (a context it refuses, a sample rate it cannot take) leaves that
// effect silent and the game as it is.
EM_JS(int, webAudioOpen, (), { return Module['hasAudio'] ? 1 : 0; });
EM_JS(void, webAudioLoad, (int id, const float* samples, int count, int sampleRate), {
    var first = samples >> 2;
    Module['page']['soundLoad'](id, HEAPF32.slice(first, first + count), sampleRate);
});
EM_JS(void, webAudioPlay, (int id), { Module['page']['soundPlay'](id); });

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
