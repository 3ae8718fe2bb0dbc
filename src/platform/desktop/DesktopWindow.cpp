#include "platform/desktop/DesktopWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Input.h"

namespace engine::desktop {

namespace {

// GLFW reports errors through a callback; the last one explains a failed call.
std::string& lastGlfwError() {
    static std::string text;
    return text;
}

void noteGlfwError(int /*code*/, const char* description) { lastGlfwError() = description ? description : "unknown"; }

// "" when the current context can draw and read back a framebuffer this large, else why not. A
// driver may hand out a window larger than it can render into; better said at the start than a
// clipped picture or a failed screenshot later.
std::string tooLargeForTheContext(int width, int height) {
    GLint viewport[2] = {0, 0};
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    const int widest = std::min(viewport[0], renderbuffer), tallest = std::min(viewport[1], renderbuffer);
    if (width <= widest && height <= tallest) return "";
    return "a " + std::to_string(width) + " x " + std::to_string(height) + " window is more than this OpenGL can draw (at most " +
           std::to_string(widest) + " x " + std::to_string(tallest) + ")";
}

}  // namespace

struct DesktopWindow::State {
    GLFWwindow* window = nullptr;
    bool initialised = false;
    bool displayMissing = false;
    std::string error;
    InputQueue* queue = nullptr;  // only while pollEvents runs
    int reportedWidth = 0;        // the screen size last put in a queue
    int reportedHeight = 0;

    // A cursor position in window coordinates (origin top-left) in framebuffer pixels from the
    // bottom-left corner: on a high-DPI screen the framebuffer has more pixels than the window.
    glm::vec2 toPixels(double x, double y) const {
        int windowWidth = 0, windowHeight = 0, fbWidth = 0, fbHeight = 0;
        glfwGetWindowSize(window, &windowWidth, &windowHeight);
        glfwGetFramebufferSize(window, &fbWidth, &fbHeight);
        const double sx = windowWidth > 0 ? double(fbWidth) / windowWidth : 1.0;
        const double sy = windowHeight > 0 ? double(fbHeight) / windowHeight : 1.0;
        return {float(x * sx), float(fbHeight - y * sy)};
    }

    static State& of(GLFWwindow* window) { return *static_cast<State*>(glfwGetWindowUserPointer(window)); }
};

DesktopWindow::DesktopWindow(const WindowConfig& config) : state_(std::make_unique<State>()) {
    glfwSetErrorCallback(noteGlfwError);
    if (!glfwInit()) {
        state_->displayMissing = true;
        state_->error = "no display to open a window on (" + lastGlfwError() + ")";
        return;
    }
    state_->initialised = true;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, config.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    state_->window = glfwCreateWindow(std::max(1, config.width), std::max(1, config.height), config.title.c_str(),
                                      nullptr, nullptr);
    if (!state_->window) {
        state_->error = "cannot open an OpenGL 3.3 window (" + lastGlfwError() + ")";
        return;
    }
    glfwSetWindowUserPointer(state_->window, state_.get());
    glfwMakeContextCurrent(state_->window);
    int width = 0, height = 0;
    glfwGetFramebufferSize(state_->window, &width, &height);
    if (std::string why = tooLargeForTheContext(width, height); !why.empty()) {
        state_->error = why;
        glfwDestroyWindow(state_->window);
        state_->window = nullptr;
        return;
    }
    glfwSwapInterval(config.vsync ? 1 : 0);

    glfwSetCursorPosCallback(state_->window, [](GLFWwindow* window, double x, double y) {
        State& state = State::of(window);
        if (state.queue) state.queue->pointerMove(state.toPixels(x, y));
    });
    glfwSetMouseButtonCallback(state_->window, [](GLFWwindow* window, int button, int action, int /*mods*/) {
        State& state = State::of(window);
        if (!state.queue || button != GLFW_MOUSE_BUTTON_LEFT) return;
        // The press happens where the cursor is now, even if it has not moved since the last event.
        double x = 0, y = 0;
        glfwGetCursorPos(window, &x, &y);
        state.queue->pointerMove(state.toPixels(x, y));
        if (action == GLFW_PRESS) state.queue->buttonDown();
        if (action == GLFW_RELEASE) state.queue->buttonUp();
    });
    glfwSetKeyCallback(state_->window, [](GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
        State& state = State::of(window);
        if (!state.queue || (key != GLFW_KEY_W && key != GLFW_KEY_M)) return;
        const Key which = key == GLFW_KEY_W ? Key::W : Key::M;
        if (action == GLFW_PRESS) state.queue->keyDown(which);
        if (action == GLFW_RELEASE) state.queue->keyUp(which);
    });
}

DesktopWindow::~DesktopWindow() {
    if (state_->window) glfwDestroyWindow(state_->window);
    if (state_->initialised) glfwTerminate();
}

bool DesktopWindow::open() const { return state_->window != nullptr; }
bool DesktopWindow::displayMissing() const { return state_->displayMissing; }
const std::string& DesktopWindow::error() const { return state_->error; }

void DesktopWindow::pollEvents(InputQueue& queue) {
    if (!state_->window) return;
    state_->queue = &queue;
    glfwPollEvents();
    state_->queue = nullptr;
    const int width = framebufferWidth(), height = framebufferHeight();
    // A minimised window has no pixels; the game keeps the last size it had.
    if (width > 0 && height > 0 && (width != state_->reportedWidth || height != state_->reportedHeight)) {
        queue.setScreenSize(width, height);
        state_->reportedWidth = width;
        state_->reportedHeight = height;
    }
}

void DesktopWindow::swapBuffers() {
    if (state_->window) glfwSwapBuffers(state_->window);
}

bool DesktopWindow::shouldClose() const { return !state_->window || glfwWindowShouldClose(state_->window); }

double DesktopWindow::time() const { return glfwGetTime(); }

int DesktopWindow::framebufferWidth() const {
    int width = 0, height = 0;
    if (state_->window) glfwGetFramebufferSize(state_->window, &width, &height);
    return width;
}

int DesktopWindow::framebufferHeight() const {
    int width = 0, height = 0;
    if (state_->window) glfwGetFramebufferSize(state_->window, &width, &height);
    return height;
}

}  // namespace engine::desktop
