// The state trace: one JSON object per frame with what a test or a bug report needs to see of
// the game (frame, time, state, level, fill, mood, open screens, the log lines and the sound
// effects started in the frame).
#pragma once

#include <string>

namespace engine {
class Engine;
}

// The engine's frame as one line of JSON, without the newline.
std::string traceFrame(engine::Engine& engine);
