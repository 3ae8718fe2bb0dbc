#include "platform/openal/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

class OpenAlAudio : public AudioBackend {
public:
    OpenAlAudio(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alGenSources(ALsizei(sources_.size()), sources_.data());
    }
    ~OpenAlAudio() override {
        alSourceStopv(ALsizei(sources_.size()), sources_.data());
        alDeleteSources(ALsizei(sources_.size()), sources_.data());
        if (!buffers_.empty()) alDeleteBuffers(ALsizei(buffers_.size()), buffers_.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void load(int id, const std::vector<float>& samples, int sampleRate) override {
        if (id < 0) return;
        while (buffers_.size() <= size_t(id)) {
            ALuint buffer = 0;
            alGenBuffers(1, &buffer);
            buffers_.push_back(buffer);
        }
        std::vector<int16_t> pcm(samples.size());
        std::transform(samples.begin(), samples.end(), pcm.begin(),
                       [](float s) { return int16_t(std::clamp(s, -1.0f, 1.0f) * 32767.0f); });
        // A buffer that is playing cannot be refilled: stop what uses it first.
        for (ALuint source : sources_) {
            ALint bound = 0;
            alGetSourcei(source, AL_BUFFER, &bound);
            if (ALuint(bound) == buffers_[size_t(id)]) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
            }
        }
        alBufferData(buffers_[size_t(id)], AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), sampleRate);
    }

    void play(int id) override {
        if (id < 0 || size_t(id) >= buffers_.size()) return;
        ALuint source = sources_[next_];
        next_ = (next_ + 1) % sources_.size();
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, ALint(buffers_[size_t(id)]));
        alSourcePlay(source);
    }

private:
    ALCdevice* device_;
    ALCcontext* context_;
    std::array<ALuint, 8> sources_{};
    std::vector<ALuint> buffers_;
    size_t next_ = 0;
};

// While it lives, what the process writes to stderr goes nowhere. A machine without a sound card
// makes the sound libraries under OpenAL print a dozen lines of complaint when the device is
// looked for; having no sound is not an error of the game's, so the player is not shown them.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace

std::unique_ptr<AudioBackend> openOpenAlAudio() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // OpenAL's own log, unless the player asked for it
    ALCdevice* device = nullptr;
    {
        QuietStderr quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlAudio>(device, context);
}

}  // namespace engine
