// packitup: the game in a desktop window, played with the mouse (the primary button is the
// finger) and the W key.
//
//   packitup [--assets DIR] [--seed N] [--frames N] [--screenshot FILE] [--replay SCRIPT]
//
// --frames N stops after N frames; --screenshot FILE writes a PNG of the last frame drawn (after
// 120 frames unless --frames says otherwise, or at the end of a replay). With --replay the script
// plays the input at a fixed 1/60 s a frame; --frames then runs on after it until N frames in all.
// Exit codes: 0 played through or closed, 1 a bad argument, replay line or screenshot, 2 a content
// error, 3 no display (or no OpenGL 3.3) to open a window on.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/Registration.h"
#include "app/ReplayHooks.h"
#include "platform/Engine.h"
#include "platform/gl/DesktopWindow.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/Screenshot.h"

namespace {

constexpr float kLongestFrame = 0.1f;      // seconds; a stall is not allowed to jump the game ahead
constexpr long kScreenshotFrames = 120;     // frames before a screenshot when --frames is not given

struct Options : CommonOptions {
    std::optional<long> frames;
    std::string screenshot;
};

int fail(const std::string& message) {
    std::fprintf(stderr, "packitup: %s\n", message.c_str());
    return 1;
}

// Fills `options`; an empty string when all is well, else what is wrong.
std::string parseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        double number = 0;
        if (auto common = takeCommonOption(arg, value, options)) {
            if (!common->empty()) return *common;
        } else if (arg == "--frames") {
            const char* v = value();
            if (!v || !parseNumber(v, 1, 100000000, number) || number != double(long(number)))
                return "--frames takes a whole number of frames, at least 1";
            options.frames = long(number);
        } else if (arg == "--screenshot") {
            const char* v = value();
            if (!v || !*v) return "--screenshot takes a file";
            options.screenshot = v;
        } else {
            return "unknown argument " + arg +
                   "\nusage: packitup [--assets DIR] [--seed N] [--frames N] [--screenshot FILE] [--replay SCRIPT]";
        }
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (std::string problem = parseArguments(argc, argv, options); !problem.empty()) return fail(problem);
    std::optional<engine::ReplayScript> script;
    if (std::string error; !readReplayOption(options, script, error)) return fail(error);
    std::optional<long> frameLimit = options.frames;
    if (!frameLimit && !script && !options.screenshot.empty()) frameLimit = kScreenshotFrames;

    // A run that ends by itself need not wait for the screen's refresh.
    engine::gl::DesktopWindow window({.vsync = !frameLimit});
    if (!window.open()) {
        std::printf("packitup: %s\n", window.error().c_str());
        return 3;
    }

    registerAllComponents();
    engine::Engine engine({.assetsRoot = options.assets, .seed = options.seed});
    if (auto error = engine.loadContent()) {
        std::fprintf(stderr, "content error: %s\n", error->text.c_str());
        return 2;
    }
    auto& renderer = engine.service<engine::gl::GlRenderer>();
    window.pollEvents(engine.inputQueue());

    auto screenshot = [&]() {
        std::string error;
        if (!engine::gl::writeScreenshot(options.screenshot, engine::Input::screenWidth(), engine::Input::screenHeight(),
                                          error))
            std::fprintf(stderr, "packitup: %s\n", error.c_str());
        return error.empty();
    };

    if (script) {
        // The script is the only input: the window's own events are read and dropped, all but its size.
        engine::ReplayRunner runner(engine, gameReplayHooks());
        runner.afterFrame = [&]() {
            if (window.shouldClose()) {
                renderer.setDrawing(false);  // the rest of the script runs unseen, and quickly
                return;
            }
            window.swapBuffers();
            engine::InputQueue dropped;
            window.pollEvents(dropped);
            const int width = window.framebufferWidth(), height = window.framebufferHeight();
            if (width > 0 && height > 0 && (width != engine::Input::screenWidth() || height != engine::Input::screenHeight()))
                engine.inputQueue().setScreenSize(width, height);
        };
        std::string error;
        if (!runner.run(*script, error)) return fail(options.replay + ": " + error);
        if (window.shouldClose()) return 0;
        if (!frameLimit || engine::Time::frameCount() >= *frameLimit) {
            if (options.screenshot.empty()) return 0;
            // The last frame has been shown already; drawing the same state again gives the picture.
            renderer.step(engine::FrameStep::Draw);
            return screenshot() ? 0 : 1;
        }
    }

    double previous = window.time();
    while (!window.shouldClose() && (!frameLimit || engine::Time::frameCount() < *frameLimit)) {
        window.pollEvents(engine.inputQueue());
        const double now = window.time();
        const float dt = script ? 1.0f / 60.0f : std::clamp(float(now - previous), 0.0f, kLongestFrame);
        previous = now;
        engine.frame(dt);
        // Read before the swap: the back buffer holds this frame only until then.
        if (!options.screenshot.empty() && frameLimit && engine::Time::frameCount() == *frameLimit && !screenshot())
            return 1;
        window.swapBuffers();
    }
    return 0;
}
