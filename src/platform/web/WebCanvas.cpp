#include "platform/web/WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"

namespace engine::web {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMostPixelsPerCssPixel = 2.0;  // a 3x phone gains little for 2.25 times the pixels

WebCanvas* theCanvas = nullptr;  // the callbacks' way back; there is one canvas

}  // namespace

// Measuring the canvas every frame would cost a selector lookup, a layout read and the pixel
// ratio each time; the page says instead when its size or the pixel ratio may have changed.
EM_JS(void, watchCanvasSize, (), {
    var changed = function() { Module['canvasSizeChanged'] = true; };
    changed();
    new window['ResizeObserver'](changed)['observe'](Module['canvas']);
    window.addEventListener('resize', changed);
    var watchRatio = function() {
        window['matchMedia']('(resolution: ' + window.devicePixelRatio + 'dppx)').addEventListener('change', function() {
            changed();
            watchRatio();
        }, {'once': true});
    };
    watchRatio();
});
EM_JS(int, takeCanvasSizeChanged, (), {
    var changed = Module['canvasSizeChanged'];
    Module['canvasSizeChanged'] = false;
    return changed ? 1 : 0;
});

// The canvas's top-left corner in the page's CSS pixels, for mouse events seen by the window:
// its left into corner[0] and its top into corner[1], from one read of the layout.
EM_JS(void, canvasClientCorner, (double* corner), {
    var rect = Module['canvas'].getBoundingClientRect();
    HEAPF64[corner >> 3] = rect.left;
    HEAPF64[(corner >> 3) + 1] = rect.top;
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
    // The browser must not scroll, zoom or make mouse events of a touch; a cancel cannot be
    // prevented, and asking to only fills the console.
    return eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
}

constexpr unsigned short kLeftButton = 0;  // MouseEvent.button
bool leftButtonDown = false;  // pressed over the canvas and not yet let go anywhere in the page

// The mouse as a desktop window sees it: the press on the canvas, and from there until the
// release the moves and the release anywhere in the page, beside the canvas too. Each event says
// where it happened, so the press is where the cursor is, moved or not.
EM_BOOL onMouse(int eventType, const EmscriptenMouseEvent* event, void* /*userData*/) {
    if (!theCanvas || !theCanvas->queue()) return EM_FALSE;
    InputQueue& queue = *theCanvas->queue();
    double corner[2];
    canvasClientCorner(corner);
    const double cssX = double(event->clientX) - corner[0], cssY = double(event->clientY) - corner[1];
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

constexpr unsigned long kKeyCodeW = 87, kKeyCodeM = 77;  // KeyboardEvent.keyCode, as the desktop reads the keys by name

// W and M as a window hears them, anywhere in the page; every other key is left to the browser.
// The browser's repeats while a key is held come in as more downs, which change nothing.
EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void* /*userData*/) {
    if (!theCanvas || !theCanvas->queue() || (event->keyCode != kKeyCodeW && event->keyCode != kKeyCodeM)) return EM_FALSE;
    const Key which = event->keyCode == kKeyCodeW ? Key::W : Key::M;
    if (eventType == EMSCRIPTEN_EVENT_KEYUP) theCanvas->queue()->keyUp(which);
    else theCanvas->queue()->keyDown(which);
    return EM_FALSE;
}

}  // namespace

WebCanvas::WebCanvas() {
    theCanvas = this;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // The page has made this context already, with these attributes, to test for WebGL 2
    // (index.html): asked again, the canvas hands back that one.
    attributes.majorVersion = 2;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // Smoothed edges where pixels are big; at twice the CSS pixels they cost more than they show.
    attributes.antialias = emscripten_get_device_pixel_ratio() < 1.5 ? EM_TRUE : EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        error_ = "no WebGL 2 context on the canvas";
        return;
    }
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    open_ = true;
    watchCanvasSize();
    fitDrawingBuffer();
}

WebCanvas::~WebCanvas() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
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
    if (!takeCanvasSizeChanged()) return;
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
