// The audio backend of the page: Web Audio, one AudioBuffer per effect and a new buffer source for
// each play. Browsers keep a page silent until the player has touched it, so the audio context is
// made on the first touch, click or key (made before, it would only start suspended, with a
// complaint in the console) and resumed by any later one the browser has suspended it for.
// Effects started before that are not heard. Where the browser has no Web Audio there is no backend.
#pragma once

#include <memory>

#include "platform/sound/Audio.h"

namespace engine::web {

// The page's backend, or none when the browser offers no Web Audio.
std::unique_ptr<AudioBackend> openWebAudio();

}  // namespace engine::web
