// PNG screenshots of the frame just drawn (read back from the current GL context).
#pragma once

#include <string>

#include "platform/files/OutputFile.h"

namespace engine::desktop {

// Reads the back buffer's `width` x `height` pixels and writes them into `file` (opened before the
// game began, so that a bad path is known at once) as an RGB PNG, top row first, and closes it.
// False with `error` set when it cannot.
bool writeScreenshot(OutputFile& file, int width, int height, std::string& error);

}  // namespace engine::desktop
