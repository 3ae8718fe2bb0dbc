// The web backend: the game's canvas (the page's "#canvas", or in a worker the one the page handed
// over) with a WebGL 2 context (no alpha, so the page never shows through), its drawing buffer
// sized to the CSS size x min(devicePixelRatio, 2), and the player's input turned into the
// engine's raw input (drawing-buffer pixels, origin at the bottom-left). The page listens to
// the touches, the mouse and the keys W and M (game-page.js) and hands them to the exported
// packitup_touch, packitup_mouse and packitup_key, which put them into the queue as they arrive,
// between frames. Does not run frames: the animation frame does.
#pragma once

#include <string>

namespace engine {
class InputQueue;
}

namespace engine::web {

class WebCanvas {
public:
    // Takes over the canvas; check open() and error().
    WebCanvas();
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    bool open() const { return open_; }
    const std::string& error() const { return error_; }

    // Where input goes from now on; the canvas's size is reported there first.
    void attach(InputQueue& queue);
    // Sizes the drawing buffer to the canvas's CSS size again when that or the pixel ratio has
    // changed, and tells the queue. Only a flag's look when the page saw no change of either;
    // call it before every frame.
    void fitDrawingBuffer();
    // The page is on screen (not a hidden tab, not a locked phone), as the page last said.
    bool visible() const;

    int width() const { return width_; }
    int height() const { return height_; }

    // For the input: a point in CSS pixels from the canvas's top-left corner, in drawing-buffer
    // pixels from its bottom-left.
    float toPixelsX(double cssX) const { return float(cssX * scaleX_); }
    float toPixelsY(double cssY) const { return float(height_ - cssY * scaleY_); }
    InputQueue* queue() const { return queue_; }

private:
    bool open_ = false;
    std::string error_;
    InputQueue* queue_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    double scaleX_ = 1.0;  // drawing-buffer pixels per CSS pixel, each way (rounding makes them differ)
    double scaleY_ = 1.0;
};

}  // namespace engine::web
