/*
 * Keeps sounds by name and passes them to an optional backend, with a sound's index in the list as
 * its id there.
 */
#include "platform/Audio.h"

namespace engine {

int Audio::find(const std::string& name) const {
    for (size_t i = 0; i < sounds_.size(); ++i)
        if (sounds_[i].name == name) return int(i);
    return -1;
}

void Audio::define(const std::string& name, std::vector<float> samples, int sampleRate) {
    int id = find(name);
    // A known name keeps its id and has its samples replaced; with two sounds held, a new name
    // gets id 2.
    if (id < 0) {
        id = int(sounds_.size());
        sounds_.push_back({name, {}, 0});
    }
    sounds_[size_t(id)].samples = std::move(samples);
    sounds_[size_t(id)].sampleRate = sampleRate;
    if (backend_) backend_->load(id, sounds_[size_t(id)].samples, sampleRate);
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
    // Called only to drop an earlier frame's names before this one is added.
    thisFrame();
    // Recorded even when the name is undefined or no backend is set.
    started_.push_back(name);
    const int id = find(name);
    if (backend_ && id >= 0) backend_->play(id);
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    if (!backend_) return;
    // Hands over sounds defined earlier, under the ids that play uses.
    for (size_t id = 0; id < sounds_.size(); ++id) backend_->load(int(id), sounds_[id].samples, sounds_[id].sampleRate);
}

}  // namespace engine
