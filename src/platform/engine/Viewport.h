// The game's frame on the screen. Pack It Up is a portrait game: on a phone held upright the
// frame is the whole screen; on anything wider than 9:16 (a landscape window, a desktop browser)
// it is a centred strip of the screen's full height and 9:16 shape, and the sides around it show
// the scene's colour. The camera's projection, the UI canvas, the ray a press casts and the place
// a world point shows at all work in this frame, so a press lands on what it is drawn over.
// Does not draw: the renderer reads the frame from here.
#pragma once

#include <glm/glm.hpp>

namespace engine {

// A rectangle in screen pixels, origin at the bottom-left corner of the screen, y up.
struct Rect {
    float x = 0.0f;  // left edge
    float y = 0.0f;  // bottom edge
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 origin() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Left and bottom edges inside, right and top edges outside; an empty rectangle holds nothing.
    bool contains(glm::vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

// The widest shape the game's frame takes, width over height.
inline constexpr float kWidestFrameAspect = 9.0f / 16.0f;

// The frame on a screen of `width` × `height` pixels (each at least 1): whole pixels, the full
// height, at most kWidestFrameAspect wide, centred (an odd pixel left over goes to the right).
Rect gameViewport(int width, int height);
// The frame on this frame's screen (from Input; the default 1080 × 1920 when no engine runs).
Rect gameViewport();

}  // namespace engine
