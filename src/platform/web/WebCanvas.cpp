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

// GLFW's own touch handling would press the mouse button for every finger.
EM_JS(void, takeTouchFromGlfw, (), {
    var canvas = Module['canvas'];
    canvas.removeEventListener('touchstart', GLFW.onMouseButtonDown, true);
    canvas.removeEventListener('touchmove', GLFW.onMousemove, true);
    canvas.removeEventListener('touchend', GLFW.onMouseButtonUp, true);
    canvas.removeEventListener('touchcancel', GLFW.onMouseButtonUp, true);
});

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

// Emscripten's GLFW reports the cursor in drawing-buffer pixels from the top-left already.
void onCursor(GLFWwindow* /*window*/, double x, double y) {
    if (theCanvas && theCanvas->queue()) theCanvas->queue()->pointerMove({float(x), float(theCanvas->height() - y)});
}

void onButton(GLFWwindow* /*window*/, int button, int action, int /*mods*/) {
    if (!theCanvas || !theCanvas->queue() || button != GLFW_MOUSE_BUTTON_LEFT) return;
    if (action == GLFW_PRESS) theCanvas->queue()->buttonDown();
    else if (action == GLFW_RELEASE) theCanvas->queue()->buttonUp();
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
    glfwSetCursorPosCallback(window, onCursor);
    glfwSetMouseButtonCallback(window, onButton);
    glfwSetKeyCallback(window, onKey);
    takeTouchFromGlfw();
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    open_ = true;
    fitDrawingBuffer();
}

WebCanvas::~WebCanvas() {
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
