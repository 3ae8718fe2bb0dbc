#include "platform/web/WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

#include "platform/Input.h"

namespace engine::web {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMostPixelsPerCssPixel = 2.0;  // a 3x phone gains little for 2.25 times the pixels

WebCanvas* theCanvas = nullptr;  // the callbacks' way back; there is one canvas

}  // namespace

// GLFW's own touch handling would press the mouse button for every finger, and its mouse
// listeners sit on the canvas alone, so a button let go beside the canvas stayed down for good.
EM_JS(void, takePointerFromGlfw, (), {
    var canvas = Module['canvas'];
    canvas.removeEventListener('touchstart', GLFW.onMouseButtonDown, true);
    canvas.removeEventListener('touchmove', GLFW.onMousemove, true);
    canvas.removeEventListener('touchend', GLFW.onMouseButtonUp, true);
    canvas.removeEventListener('touchcancel', GLFW.onMouseButtonUp, true);
    canvas.removeEventListener('mousedown', GLFW.onMouseButtonDown, true);
    canvas.removeEventListener('mousemove', GLFW.onMousemove, true);
    canvas.removeEventListener('mouseup', GLFW.onMouseButtonUp, true);
});

// The canvas's top-left corner in the page's CSS pixels, for mouse events seen by the window.
EM_JS(double, canvasClientLeft, (), { return Module['canvas'].getBoundingClientRect().left; });
EM_JS(double, canvasClientTop, (), { return Module['canvas'].getBoundingClientRect().top; });

namespace {

// Every finger that changed in this event, in the phase the event says.
EM_BOOL onTouch(int eventType, const EmscriptenTouchEvent* event, void* /*userData*/) {
    if (!theCanvas || !theCanvas->queue()) return EM_TRUE;
    InputQueue& queue = *theCanvas->queue();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        const int finger = int(touch.identifier);
        const glm::vec2 at{theCanvas->toPixelsX(double(touch.targetX)), theCanvas->toPixelsY(double(touch.targetY))};
        switch (eventType) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: queue.touchDown(finger, at); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: queue.touchMove(finger, at); break;
            case EMSCRIPTEN_EVENT_TOUCHEND: queue.touchUp(finger, at); break;
            default: queue.touchCancel(finger); break;
        }
    }
    return EM_TRUE;  // the browser must not scroll, zoom or make mouse events of it
}

constexpr unsigned short kLeftButton = 0;  // MouseEvent.button
bool leftButtonDown = false;  // pressed over the canvas and not yet let go anywhere in the page

// The mouse as a desktop window sees it: the press on the canvas, and from there until the
// release the moves and the release anywhere in the page, beside the canvas too. Each event says
// where it happened, so the press is where the cursor is, moved or not.
EM_BOOL onMouse(int eventType, const EmscriptenMouseEvent* event, void* /*userData*/) {
    if (!theCanvas || !theCanvas->queue()) return EM_FALSE;
    InputQueue& queue = *theCanvas->queue();
    const double cssX = double(event->clientX) - canvasClientLeft(), cssY = double(event->clientY) - canvasClientTop();
    const glm::vec2 at{theCanvas->toPixelsX(cssX), theCanvas->toPixelsY(cssY)};
    switch (eventType) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (event->button != kLeftButton) return EM_FALSE;
            queue.pointerMove(at);
            queue.buttonDown();
            leftButtonDown = true;
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (event->button != kLeftButton || !leftButtonDown) return EM_FALSE;
            queue.pointerMove(at);
            queue.buttonUp();
            leftButtonDown = false;
            return EM_TRUE;
        default:
            // Beside the canvas only a held button follows the cursor, as a window grabs it.
            if (leftButtonDown || theCanvas->contains(cssX, cssY)) queue.pointerMove(at);
            return EM_FALSE;
    }
}

void onKey(GLFWwindow* /*window*/, int key, int /*scancode*/, int action, int /*mods*/) {
    if (!theCanvas || !theCanvas->queue() || (key != GLFW_KEY_W && key != GLFW_KEY_M)) return;
    const Key which = key == GLFW_KEY_W ? Key::W : Key::M;
    if (action == GLFW_PRESS) theCanvas->queue()->keyDown(which);
    else if (action == GLFW_RELEASE) theCanvas->queue()->keyUp(which);
}

}  // namespace

WebCanvas::WebCanvas() {
    theCanvas = this;
    if (!glfwInit()) {
        error_ = "the browser's GLFW layer would not start";
        return;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    // Smoothed edges where pixels are big; at twice the CSS pixels they cost more than they show.
    glfwWindowHint(GLFW_SAMPLES, emscripten_get_device_pixel_ratio() < 1.5 ? 4 : 0);
    GLFWwindow* window = glfwCreateWindow(360, 640, "Pack It Up", nullptr, nullptr);
    if (!window) {
        error_ = "no WebGL 2 context on the canvas";
        return;
    }
    glfwMakeContextCurrent(window);
    glfwSetKeyCallback(window, onKey);
    takePointerFromGlfw();
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    open_ = true;
    fitDrawingBuffer();
}

WebCanvas::~WebCanvas() {
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    if (theCanvas == this) theCanvas = nullptr;
}

void WebCanvas::attach(InputQueue& queue) {
    queue_ = &queue;
    queue.setScreenSize(width_, height_);
}

void WebCanvas::fitDrawingBuffer() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMostPixelsPerCssPixel);
    const int width = std::max(1, int(std::lround(cssWidth * ratio)));
    const int height = std::max(1, int(std::lround(cssHeight * ratio)));
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    scaleX_ = cssWidth > 0 ? width / cssWidth : 1.0;
    scaleY_ = cssHeight > 0 ? height / cssHeight : 1.0;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    if (queue_) queue_->setScreenSize(width, height);
}

bool WebCanvas::visible() const {
    EmscriptenVisibilityChangeEvent status{};
    return emscripten_get_visibility_status(&status) != EMSCRIPTEN_RESULT_SUCCESS || !status.hidden;
}

}  // namespace engine::web
