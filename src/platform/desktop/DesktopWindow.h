// The desktop window: a GLFW window with an OpenGL 3.3 core context, its framebuffer size, and
// the mouse, the primary button and the W key turned into the engine's raw input (pixels of the
// framebuffer, origin at the bottom-left corner). Does not run frames: the front end's loop does.
#pragma once

#include <memory>
#include <string>

namespace engine {
class InputQueue;
}

namespace engine::desktop {

struct WindowConfig {
    int width = 540;   // screen coordinates; a high-DPI screen gives more framebuffer pixels
    int height = 960;
    std::string title = "Pack It Up";
    bool visible = true;
    bool vsync = true;
};

class DesktopWindow {
public:
    // Opens the window and makes its context current; check open() and error().
    explicit DesktopWindow(const WindowConfig& config = {});
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool open() const;
    // Not open because no display could be reached (rather than the context being refused).
    bool displayMissing() const;
    const std::string& error() const;

    // Events since the last call go into `queue` (the screen size first, if it changed).
    void pollEvents(InputQueue& queue);
    void swapBuffers();
    // The player asked to close it.
    bool shouldClose() const;
    // Seconds since the window opened, from the monotonic clock.
    double time() const;
    int framebufferWidth() const;
    int framebufferHeight() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine::desktop
