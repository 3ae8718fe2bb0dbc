/*
 * Fits a centred portrait strip into a screen in whole pixels.
 */
#include "platform/engine/Viewport.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"

namespace engine {

Rect gameViewport(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // 1920 × 1080 rounds 607.5 up to 608, leaving 656 on the left; 1080 × 1920 keeps all 1080.
    int frameWidth = std::min(width, std::max(1, int(std::lround(float(height) * kWidestFrameAspect))));
    int left = (width - frameWidth) / 2;
    return {float(left), 0.0f, float(frameWidth), float(height)};
}

Rect gameViewport() { return gameViewport(Input::screenWidth(), Input::screenHeight()); }

}  // namespace engine
