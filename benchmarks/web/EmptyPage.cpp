// The emptiest page built the way our web game is: html5.h opens a WebGL 2 context on the canvas
// with the game's attributes, sized like the game's drawing buffer, and every animation frame clears it. Nothing
// else: no assets, no game. The time to its first frame is what ours is held to.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kMostPixelsPerCssPixel = 2.0;  // as the game's canvas

void fitDrawingBuffer() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMostPixelsPerCssPixel);
    const int width = std::max(1, int(std::lround(cssWidth * ratio)));
    const int height = std::max(1, int(std::lround(cssHeight * ratio)));
    emscripten_set_canvas_element_size("#canvas", width, height);
    glViewport(0, 0, width, height);
}

EM_BOOL onAnimationFrame(double /*nowMilliseconds*/, void* /*userData*/) {
    fitDrawingBuffer();
    glClearColor(0.5f, 0.77f, 0.93f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return EM_TRUE;
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = emscripten_get_device_pixel_ratio() < 1.5 ? EM_TRUE : EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        std::fprintf(stderr, "empty page: no WebGL 2 context on the canvas\n");
        return 1;
    }
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
    return 0;
}
