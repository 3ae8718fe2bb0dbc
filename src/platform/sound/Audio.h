// The audio service: effects are defined once by name with their samples (or with how to make
// them, made the first time they are heard), then played by name.
// What was started in the current frame is kept, so a trace or a test can read what would be heard
// even on a machine that has no sound at all. A backend does the playing; without one (the
// headless runner, the tests) nothing is heard and everything else is the same. Muting stops effects from
// starting (none is recorded either): it is the player's setting, kept by the front end.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace engine {

// Where the samples go. A backend that cannot play (no device) keeps quiet and reports nothing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `samples` are mono floats in [-1, 1] at `sampleRate`; `id` counts from 0 in definition order.
    virtual void load(int id, const std::vector<float>& samples, int sampleRate) = 0;
    virtual void play(int id) = 0;
};

class Audio : public Service {
public:
    // Defines (or redefines) an effect. Its samples go to the backend now and to any later one.
    void define(const std::string& name, std::vector<float> samples, int sampleRate);
    // Defines (or redefines) an effect whose samples are made only when a backend first plays
    // it: a game that starts, or runs without sound, never waits for the synthesiser.
    void define(const std::string& name, std::function<std::vector<float>()> make, int sampleRate);
    bool defined(const std::string& name) const { return find(name) >= 0; }

    // Starts the effect, unless muted. A name that was never defined is still recorded, so the
    // game's wiring can be checked where no effect was made; the backend is not asked to play it.
    void play(const std::string& name);

    // The effects started in this frame, in order; the same effect twice is listed twice.
    const std::vector<std::string>& thisFrame() const;

    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    // Takes the backend that plays from now on and hands it every effect made so far (the others
    // when they first play); none (nullptr) is silence.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }

private:
    struct Sound {
        std::string name;
        std::vector<float> samples;
        int sampleRate = 0;
        std::function<std::vector<float>()> make;  // set until the samples are made
        bool loaded = false;                       // the backend has the samples
    };
    int find(const std::string& name) const;
    Sound& defined(const std::string& name, int sampleRate);
    void load(int id);

    std::vector<Sound> sounds_;
    std::unique_ptr<AudioBackend> backend_;
    bool muted_ = false;
    mutable std::vector<std::string> started_;
    mutable long startedFrame_ = -1;
};

}  // namespace engine
