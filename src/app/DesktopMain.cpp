// packitup: the game in a desktop window, played with the mouse (the primary button is the
// finger), the W key (the lid) and the M key (the sound).
//
//   packitup [--assets DIR] [--seed N] [--screen W H] [--frames N] [--screenshot FILE] [--replay SCRIPT] [--stats]
//            [--record FILE]
//   packitup --help                                     (the options, then exit 0)
//
// --screen W H opens the window W x H, at most 4096 a side (540 x 960 otherwise; a high-DPI screen
// gives it more pixels, and replay positions are in those pixels). --frames N stops after N
// frames; --screenshot FILE writes a PNG of the last frame drawn (after 120 frames unless --frames
// says otherwise, or at the end of a replay). With --replay the script
// plays the input at a fixed 1/60 s a frame; --frames then runs on after it until N frames in all.
// --stats prints, once the run is over, the draw calls per frame (the most and the mean over the
// frames drawn) and the peak resident memory, one line each:
//
//   stats: draw calls per frame: max 57 mean 41.3 over 420 frames
//   stats: peak memory: 62.4 MB
//
// --record FILE writes the input of the whole run as a replay script when the run ends, with the
// seed and the screen size packitup-headless needs to play the same game (a seed is chosen
// when none is given).
//
// Exit codes: 0 played through or closed, 1 a bad argument, replay line, screenshot or recording
// (one that could not be written included), 2 a content error, 3 no display (or no OpenGL 3.3, or
// not one that can draw a window this large) to open a window on; messages go to stderr.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/PeakMemory.h"
#include "flow/ContentRules.h"
#include "platform/content/ContentFiles.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Screenshot.h"
#include "platform/files/OutputFile.h"
#include "platform/gles/GlRenderer.h"
#include "platform/headless/ReplayRecorder.h"
#include "platform/openal/OpenAlAudio.h"

namespace {

constexpr long kScreenshotFrames = 120;     // frames before a screenshot when --frames is not given
constexpr const char* kUsage =
    "usage: packitup [--assets DIR] [--seed N] [--screen W H] [--frames N] [--screenshot FILE]\n"
    "                [--replay SCRIPT] [--stats] [--record FILE]";

struct Options : CommonOptions {
    std::optional<long> frames;
    std::string screenshot;
    std::string record;
    bool stats = false;
};

int fail(const std::string& message) {
    std::fprintf(stderr, "packitup: %s\n", message.c_str());
    return 1;
}

// Fills `options`; an empty string when all is well, else what is wrong.
std::string parseArguments(int argc, char** argv, Options& options) {
    auto takeOwn = [&](const std::string& arg, const auto& value) -> std::optional<std::string> {
        if (arg == "--frames") {
            return takeFrameCount(value, options.frames);
        } else if (arg == "--screenshot") {
            return takeNameValue("--screenshot", "a file", value, options.screenshot);
        } else if (arg == "--record") {
            return takeNameValue("--record", "a file", value, options.record);
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg.starts_with("--stats=")) {
            return "--stats takes no value; it prints the draw calls per frame and the peak memory at the end";
        } else {
            return std::nullopt;
        }
        return "";
    };
    return parseCommandLine(argc, argv, options, takeOwn, kUsage);
}

void printHelp() {
    const std::string about =
        "The game in a window, played with the mouse (the left button is the finger), the W key (the lid) and the M key (the sound).\n"
        "Exits 0 played through or closed, 1 a bad argument, replay or screenshot, 2 a content error,\n"
        "3 no display or no OpenGL 3.3.\n";
    const std::string own =
        "  --frames N         stops after N frames (with --replay: N frames in all)\n"
        "  --screenshot FILE  writes a PNG of the last frame (after 120 frames, or at the end of a\n"
        "                     replay, unless --frames says when)\n"
        "  --stats            prints the draw calls per frame and the peak memory at the end\n"
        "  --record FILE      writes the run's input as a replay script, with the seed and screen\n"
        "                     that packitup-headless needs to play the same game\n";
    std::fputs((std::string(kUsage) + "\n" + about + "\n" + optionsHelp("540 960", own)).c_str(), stdout);
}

// What --stats gathers: the renderer's draw calls of every frame it drew.
class DrawCallTally {
public:
    void count(int drawCalls) {
        ++frames_;
        total_ += drawCalls;
        most_ = std::max(most_, drawCalls);
    }
    void print(const engine::gles::GlRenderer& renderer) const {
        if (!renderer.failure().empty())
            std::printf("stats: draw calls per frame: none, the renderer failed: %s\n", renderer.failure().c_str());
        else if (frames_ == 0)
            std::printf("stats: draw calls per frame: none, no frame was drawn\n");
        else
            std::printf("stats: draw calls per frame: max %d mean %.1f over %ld frames\n", most_,
                        double(total_) / double(frames_), frames_);
    }

private:
    long frames_ = 0;
    long long total_ = 0;
    int most_ = 0;
};

// One run in the window: poll, frame, swap. A replay first, then any frames --frames asks for
// beyond it, or live play.
class DesktopRun {
public:
    DesktopRun(const Options& options, std::optional<long> frameLimit, engine::desktop::DesktopWindow& window, GameApp& app,
               engine::ReplayRecorder* recorder, engine::OutputFile& screenshot)
        : options_(options), frameLimit_(frameLimit), window_(window), app_(app), recorder_(recorder),
          screenshot_(screenshot), renderer_(app.engine().service<engine::gles::GlRenderer>()) {}

    // The exit code.
    int play() {
        for (;;) {
            const bool replaying = app_.replaying();
            if (!replaying && (window_.shouldClose() || reachedFrameLimit())) return 0;
            if (window_.shouldClose())
                renderer_.setDrawing(false);  // the rest of the script runs unseen, and quickly
            else
                pollEvents(replaying);
            switch (app_.frame(window_.time())) {
                case GameApp::FrameResult::ReplayFailed: return fail(options_.replay + ": " + app_.replayError());
                case GameApp::FrameResult::ReplayDone:
                    if (window_.shouldClose()) return 0;
                    if (!frameLimit_ || reachedFrameLimit()) return screenshotOfLastFrame();
                    continue;
                case GameApp::FrameResult::Ran: break;
            }
            if (recorder_) recorder_->recordFrame(engine::Time::deltaTime(), app_.engine().input());
            if (window_.shouldClose()) continue;
            drawCalls_.count(renderer_.drawList().drawCalls());
            // Read before the swap: the back buffer holds this frame only until then.
            if (!replaying && !options_.screenshot.empty() && frameLimit_ &&
                engine::Time::frameCount() == *frameLimit_ && !writeScreenshot())
                return 1;
            window_.swapBuffers();
        }
    }

    void printStats() const {
        drawCalls_.print(renderer_);
        printPeakMemory();
    }

private:
    bool reachedFrameLimit() const { return frameLimit_ && engine::Time::frameCount() >= *frameLimit_; }

    // While a script plays it is the only input: the window's own events are read and dropped,
    // all but its size.
    void pollEvents(bool replaying) {
        engine::InputQueue& queue = app_.engine().inputQueue();
        if (!replaying) {
            window_.pollEvents(queue);
            return;
        }
        engine::InputQueue dropped;
        window_.pollEvents(dropped);
        const int width = window_.framebufferWidth(), height = window_.framebufferHeight();
        if (width > 0 && height > 0 && (width != engine::Input::screenWidth() || height != engine::Input::screenHeight()))
            queue.setScreenSize(width, height);
    }

    // The last frame has been shown already; drawing the same state again gives the picture.
    int screenshotOfLastFrame() {
        if (options_.screenshot.empty()) return 0;
        renderer_.step();
        return writeScreenshot() ? 0 : 1;
    }

    bool writeScreenshot() const {
        std::string error;
        if (!engine::desktop::writeScreenshot(screenshot_, engine::Input::screenWidth(), engine::Input::screenHeight(), error))
            std::fprintf(stderr, "packitup: %s\n", error.c_str());
        return error.empty();
    }

    const Options& options_;
    std::optional<long> frameLimit_;
    engine::desktop::DesktopWindow& window_;
    GameApp& app_;
    engine::ReplayRecorder* recorder_;  // none without --record
    engine::OutputFile& screenshot_;    // open with --screenshot
    engine::gles::GlRenderer& renderer_;
    DrawCallTally drawCalls_;
};

}  // namespace

// Writes the recorded input into `file` (opened before the game began, so a bad path is known at
// once, not after a game) and closes it; false, with the system's reason on stderr, when it fails.
bool writeRecording(engine::OutputFile& file, const std::string& text) {
    file.write(text);
    if (file.close()) return true;
    std::fprintf(stderr, "packitup: %s\n", file.error().c_str());
    return false;
}

int main(int argc, char** argv) {
    Options options;
    if (std::string problem = parseArguments(argc, argv, options); !problem.empty()) return fail(problem);
    if (options.help) {
        printHelp();
        return 0;
    }
    std::optional<engine::ReplayScript> script;
    if (std::string error; !readReplayOption(options, script, error)) return fail(error);
    if (std::string problem = refuseOverwritingTheScript(options, "--screenshot", options.screenshot); !problem.empty())
        return fail(problem);
    if (std::string problem = refuseOverwritingTheScript(options, "--record", options.record); !problem.empty())
        return fail(problem);
    if (std::string problem = refuseOutputsThatMeet({{"--screenshot", options.screenshot}, {"--record", options.record}});
        !problem.empty())
        return fail(problem);
    // Every output is opened before the first frame, so that a bad path is known at once, not
    // after a game; a run that fails takes them away again.
    engine::OutputFile screenshot, recording;
    const auto leaveNothing = [&](int status) {
        screenshot.discard();
        recording.discard();
        return status;
    };
    if (!options.screenshot.empty() && !screenshot.open(options.screenshot)) return leaveNothing(fail(screenshot.error()));
    if (!options.record.empty() && !recording.open(options.record)) return leaveNothing(fail(recording.error()));
    std::optional<long> frameLimit = options.frames;
    if (!frameLimit && !script && !options.screenshot.empty()) frameLimit = kScreenshotFrames;

    // A run that ends by itself need not wait for the screen's refresh.
    engine::desktop::WindowConfig config{.vsync = !frameLimit};
    if (options.screenWidth) {
        config.width = options.screenWidth;
        config.height = options.screenHeight;
    }
    engine::desktop::DesktopWindow window(config);
    if (!window.open()) {
        std::fprintf(stderr, "packitup: %s\n", window.error().c_str());
        return leaveNothing(3);
    }

    // A recorded game names its seed, so it is chosen here rather than by the engine.
    std::optional<uint32_t> seed = options.seed;
    if (!seed && !options.record.empty()) seed = uint32_t(std::chrono::system_clock::now().time_since_epoch().count());
    std::optional<engine::ReplayRecorder> recorder;
    if (!options.record.empty())
        recorder.emplace("played on the desktop; replay with packitup-headless --seed " + std::to_string(*seed) + " --screen " +
                         std::to_string(window.framebufferWidth()) + " " + std::to_string(window.framebufferHeight()));

    // After a script the frame time stays fixed, as the script played it.
    GameApp app;
    const FrameClock clock = script ? FrameClock::Fixed : FrameClock::Wall;
    if (auto error = app.init({.assets = options.assets, .contentFiles = engine::diskContentFiles(options.assets),
                               .seed = seed, .clock = clock, .replay = std::move(script),
                               .contentRules = gameContentRules})) {
        std::fprintf(stderr, "content error: %s\n", error->text.c_str());
        return leaveNothing(2);
    }
    // Without an audio device there is no backend: the game plays on in silence.
    app.engine().service<engine::Audio>().setBackend(engine::openOpenAlAudio());
    DesktopRun run(options, frameLimit, window, app, recorder ? &*recorder : nullptr, screenshot);
    int status = run.play();
    if (options.stats) run.printStats();
    if (recorder && !writeRecording(recording, recorder->text())) status = 1;
    // A window closed before its picture was taken leaves no empty picture either.
    if (screenshot.isOpen()) screenshot.discard();
    return status == 0 ? 0 : leaveNothing(status);
}
