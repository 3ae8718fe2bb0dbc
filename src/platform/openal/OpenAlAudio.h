// The audio backend that plays through OpenAL: one buffer per effect and a small ring of sources,
// so a few effects can sound at once and the oldest gives way. Where no device opens (a machine
// without sound, a CI box) there is no backend, and the game plays on in silence.
#pragma once

#include <memory>

#include "platform/sound/Audio.h"

namespace engine {

// The OpenAL backend, or none when no audio device can be opened.
std::unique_ptr<AudioBackend> openOpenAlAudio();

}  // namespace engine
