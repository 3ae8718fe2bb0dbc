// PNG screenshots of the frame just drawn (read back from the current GL context).
#pragma once

#include <string>

namespace engine::desktop {

// Reads the back buffer's `width` x `height` pixels and writes them to `path` as an RGB PNG,
// top row first. False with `error` set when it cannot.
bool writeScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace engine::desktop
