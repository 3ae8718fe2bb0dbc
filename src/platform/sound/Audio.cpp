#include "platform/sound/Audio.h"

namespace engine {

int Audio::find(const std::string& name) const {
    for (size_t i = 0; i < sounds_.size(); ++i)
        if (sounds_[i].name == name) return int(i);
    return -1;
}

// The effect of that name, new or as it was, with its samples unmade and not yet with the backend.
Audio::Sound& Audio::defined(const std::string& name, int sampleRate) {
    int id = find(name);
    if (id < 0) {
        id = int(sounds_.size());
        sounds_.emplace_back().name = name;
    }
    Sound& sound = sounds_[size_t(id)];
    sound.samples.clear();
    sound.make = nullptr;
    sound.sampleRate = sampleRate;
    sound.loaded = false;
    return sound;
}

void Audio::define(const std::string& name, std::vector<float> samples, int sampleRate) {
    defined(name, sampleRate).samples = std::move(samples);
    if (backend_) load(find(name));
}

void Audio::define(const std::string& name, std::function<std::vector<float>()> make, int sampleRate) {
    defined(name, sampleRate).make = std::move(make);
}

// Makes the effect's samples if they are still to be made and hands them to the backend.
void Audio::load(int id) {
    Sound& sound = sounds_[size_t(id)];
    if (sound.make) {
        sound.samples = sound.make();
        sound.make = nullptr;
    }
    backend_->load(id, sound.samples, sound.sampleRate);
    sound.loaded = true;
}

// The list belongs to one frame: the first look at it in a new frame finds it empty.
const std::vector<std::string>& Audio::thisFrame() const {
    if (startedFrame_ != Time::frameCount()) {
        started_.clear();
        startedFrame_ = Time::frameCount();
    }
    return started_;
}

void Audio::play(const std::string& name) {
    if (muted_) return;
    thisFrame();
    started_.push_back(name);
    const int id = find(name);
    if (!backend_ || id < 0) return;
    if (!sounds_[size_t(id)].loaded) load(id);
    backend_->play(id);
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    for (size_t id = 0; id < sounds_.size(); ++id) {
        sounds_[id].loaded = false;
        if (backend_ && !sounds_[id].make) load(int(id));
    }
}

}  // namespace engine
