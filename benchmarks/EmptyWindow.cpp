// The baseline beside the desktop's peak memory: the same 540 x 960 window and OpenGL 3.3
// context, cleared and shown for as many frames as ./bench's replay runs, with no game in it.
// What it takes is what the GL driver and the window cost before the game adds anything.
//
//   packitup-empty-window FRAMES
//
// Prints "stats: peak memory: N MB" as packitup --stats does. Exit codes: 0 done, 1 a bad
// argument, 3 no display (or no OpenGL 3.3) to open a window on.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

#include "app/PeakMemory.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/engine/Input.h"

namespace {

constexpr long kMostFrames = 100000;

// A whole number of frames within [1, kMostFrames], or 0.
long frameCount(const char* text) {
    char* end = nullptr;
    const long frames = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && frames >= 1 && frames <= kMostFrames ? frames : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const long frames = argc == 2 ? frameCount(argv[1]) : 0;
    if (frames == 0) {
        std::fprintf(stderr, "usage: packitup-empty-window FRAMES (a whole number from 1 to %ld)\n", kMostFrames);
        return 1;
    }
    engine::desktop::DesktopWindow window({.vsync = false});
    if (!window.open()) {
        std::printf("packitup-empty-window: %s\n", window.error().c_str());
        return 3;
    }
    engine::InputQueue ignored;
    for (long frame = 0; frame < frames && !window.shouldClose(); ++frame) {
        window.pollEvents(ignored);
        glClearColor(0.93f, 0.86f, 0.78f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.swapBuffers();
    }
    printPeakMemory();
    return 0;
}
