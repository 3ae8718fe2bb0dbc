#include "platform/web/WebCanvas.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"

namespace engine::web {

namespace {

constexpr double kMostPixelsPerCssPixel = 2.0;  // a 3x phone gains little for 2.25 times the pixels

WebCanvas* theCanvas = nullptr;  // the input's way in; there is one canvas

}  // namespace

// The context on Module.canvas, the page's own canvas or, in a worker, the one the page handed
// over, made there already with the game's attributes (game-page.js) to test for WebGL 2 and kept
// in Module.context: asked again, a canvas in a worker may refuse.
EM_JS(int, makeCanvasContext, (), {
    var context = Module['context'];
    var handle = context && GL.registerContext(context, Module['contextAttributes']());
    return handle && GL.makeContextCurrent(handle) ? handle : 0;
});
// Measuring the canvas every frame would cost a layout read each time; the page says instead, in
// Module.canvasSize ([CSS width, CSS height, device pixel ratio]), when it may have changed.
EM_JS(int, takeCanvasSize, (double* size), {
    if (!Module['canvasSizeChanged']) return 0;
    Module['canvasSizeChanged'] = false;
    var css = Module['canvasSize'];
    HEAPF64[size >> 3] = css[0];
    HEAPF64[(size >> 3) + 1] = css[1];
    HEAPF64[(size >> 3) + 2] = css[2];
    return 1;
});
EM_JS(void, setDrawingBufferSize, (int width, int height), {
    Module['canvas'].width = width;
    Module['canvas'].height = height;
});
EM_JS(int, pageHidden, (), { return Module['hidden'] ? 1 : 0; });

WebCanvas::WebCanvas() {
    theCanvas = this;
    if (!makeCanvasContext()) {
        error_ = "no WebGL 2 context on the canvas";
        return;
    }
    open_ = true;
    fitDrawingBuffer();
}

WebCanvas::~WebCanvas() {
    if (theCanvas == this) theCanvas = nullptr;
}

void WebCanvas::attach(InputQueue& queue) {
    queue_ = &queue;
    queue.setScreenSize(width_, height_);
}

void WebCanvas::fitDrawingBuffer() {
    double css[3];
    if (!takeCanvasSize(css)) return;
    const double cssWidth = css[0], cssHeight = css[1];
    const double ratio = std::clamp(css[2], 1.0, kMostPixelsPerCssPixel);
    const int width = std::max(1, int(std::lround(cssWidth * ratio)));
    const int height = std::max(1, int(std::lround(cssHeight * ratio)));
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    scaleX_ = cssWidth > 0 ? width / cssWidth : 1.0;
    scaleY_ = cssHeight > 0 ? height / cssHeight : 1.0;
    setDrawingBufferSize(width, height);
    if (queue_) queue_->setScreenSize(width, height);
}

bool WebCanvas::visible() const { return !pageHidden(); }

}  // namespace engine::web

// The player's input, as the page hears it (game-page.js): points in CSS pixels from the canvas's
// top-left corner. The page has already kept to itself what the game does not take (a mouse
// that moves beside the canvas with no button held, other buttons and other keys).
extern "C" {

using engine::web::theCanvas;

// A finger that changed: phase 0 down, 1 moved, 2 up, 3 cancelled.
EMSCRIPTEN_KEEPALIVE void packitup_touch(int phase, int finger, double cssX, double cssY) {
    if (!theCanvas || !theCanvas->queue()) return;
    engine::InputQueue& queue = *theCanvas->queue();
    const glm::vec2 at{theCanvas->toPixelsX(cssX), theCanvas->toPixelsY(cssY)};
    switch (phase) {
        case 0: queue.touchDown(finger, at); break;
        case 1: queue.touchMove(finger, at); break;
        case 2: queue.touchUp(finger, at); break;
        default: queue.touchCancel(finger); break;
    }
}

// The mouse at (cssX, cssY), its left button pressed there (1), released there (2), or neither (0).
EMSCRIPTEN_KEEPALIVE void packitup_mouse(int button, double cssX, double cssY) {
    if (!theCanvas || !theCanvas->queue()) return;
    engine::InputQueue& queue = *theCanvas->queue();
    queue.pointerMove({theCanvas->toPixelsX(cssX), theCanvas->toPixelsY(cssY)});
    if (button == 1) queue.buttonDown();
    if (button == 2) queue.buttonUp();
}

// W (0) or M (1) pressed (down 1) or let go (0). The browser's repeats while a key is held come in
// as more downs, which change nothing.
EMSCRIPTEN_KEEPALIVE void packitup_key(int key, int down) {
    if (!theCanvas || !theCanvas->queue()) return;
    const engine::Key which = key == 0 ? engine::Key::W : engine::Key::M;
    if (down) theCanvas->queue()->keyDown(which);
    else theCanvas->queue()->keyUp(which);
}

}  // extern "C"
