// The game in a phone's browser (or any browser with WebGL 2), played by touch, or by mouse, the
// W key (the lid) and the M key (the sound). index.html passes the page's parameters as the command line:
//
//   game.js [--seed N] [--trace]
//
// The page fetches the content (game.data, cooked by packitup-pack-content) and, for ?replay=URL,
// a replay script, and hands both over before main() runs. The first animation frame shows the
// loading screen; the next reads the content and plays the game's first frame. The script plays
// from that frame on at its own frame time, then play goes on live.
// --trace keeps every frame's trace line in window.packitup.trace (for tests: it costs a frame's
// worth of time every frame). For tests and tools the page also offers, through the functions
// below, the latest trace object, the packing's first broken rule, and the player's input as a
// replay script; the page counts the frames drawn as the game tells it of each.
//
// The sound plays through the page's Web Audio once the player has touched the page. The player's
// mute is kept by the page between visits; a replay neither reads nor changes it, so that it sounds
// (and traces) as in packitup-headless. A phone that can buzzes on a pick, a pack and a refusal.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/PackingCheck.h"
#include "app/Registration.h"
#include "app/ReplayHooks.h"
#include "app/Trace.h"
#include "core/GameManager.h"
#include "core/GameSounds.h"
#include "flow/EnterScript.h"
#include "platform/content/CookedContent.h"
#include "platform/engine/Engine.h"
#include "platform/gles/GlRenderer.h"
#include "platform/headless/ReplayRecorder.h"
#include "platform/objects/GameObject.h"
#include "platform/sound/Audio.h"
#include "platform/text/JsonWriter.h"
#include "platform/ui/UiLayout.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebPage.h"

namespace {

constexpr const char* kAssets = "assets";  // where the archive's files are, for content errors
constexpr long kFramesBeforeSceneIsUp = 10;  // a new level's decor, or a screen, appears over its first frames
constexpr const char* kLoadingScreen = "Pel_FakeLoad(Clone)";  // covers the scene while a level is built
constexpr const char* kMutedSetting = "packitup.muted";

struct Options : CommonOptions {
    bool trace = false;
};

// Everything the page's frames need, alive for as long as the page.
struct WebGame {
    engine::web::WebCanvas canvas;
    // The game to start once the loading screen is on screen; none once it has started.
    std::optional<GameOptions> toStart;
    bool loadingScreenDrawn = false;
    GameApp app;
    std::unique_ptr<engine::ReplayRecorder> recorder;
    long framesDrawn = 0;
    int levelShown = -1;      // the level and the number of open screens whose colours are
    std::size_t screensShown = 0;  // around the canvas
    long backgroundDue = 0;   // the frame that reads them again, or 0 when none is due
    bool hidden = false;     // the page was hidden at the latest animation frame
    std::optional<double> lastNow;  // the clock at the latest frame run
    double timeHidden = 0;   // seconds the page spent hidden, kept off the game's clock
    std::optional<bool> mutedKept;  // the mute the page keeps for the player; none in a replay
    bool stopped = false;           // a replay failed: no frame runs any more
};

WebGame* theGame = nullptr;

bool loadingScreenOpen() {
    for (const auto& screen : GameManager::Istance().openScreens())
        if (screen && screen->name() == kLoadingScreen) return true;
    return false;
}

// What the phone's buzz says of the effects started this frame: a short tick for a pick or a
// pack, a double one for a refusal. Muted, nothing starts, so nothing buzzes. One buzz a frame at
// most, as a new one cuts the one before short.
const std::vector<int>* buzzFor(const std::vector<std::string>& sounds) {
    static const std::vector<int> tick{15}, doubleTick{15, 60, 15};
    for (const std::string& sound : sounds) {
        if (sound == soundName(GameSound::Refused)) return &doubleTick;
        if (sound == soundName(GameSound::Pick) || sound == soundName(GameSound::Pack)) return &tick;
    }
    return nullptr;
}

// The player's mute, kept by the page whenever it changes.
void keepMuted(WebGame& game, const engine::Audio& audio) {
    if (!game.mutedKept || *game.mutedKept == audio.muted()) return;
    game.mutedKept = audio.muted();
    engine::web::keepFlag(kMutedSetting, audio.muted());
}

// Said in the console and on the page, which would otherwise go on saying it is loading.
int fail(const std::string& message, int code = 1) {
    std::fputs(("packitup: " + message + "\n").c_str(), stderr);
    engine::web::showStartFailure(message);
    return code;
}

std::string parseArguments(int argc, char** argv, Options& options) {
    options.assets = kAssets;
    auto takeOwn = [&](const std::string& arg, const auto&) -> std::optional<std::string> {
        if (arg != "--trace") return std::nullopt;
        options.trace = true;
        return "";
    };
    std::string problem = parseCommandLine(argc, argv, options, takeOwn, "usage: game.js [--seed N] [--trace]");
    if (problem.empty() && !options.replay.empty()) problem = "--replay: the page has no files; it plays ?replay=URL";
    return problem;
}

// The replay script the page fetched, if any, into `script`; false, with `error` set, when it is malformed.
bool takeReplay(std::optional<engine::ReplayScript>& script, std::string& error) {
    std::optional<std::string> text = engine::web::takePageFile("replay");
    if (!text) return true;
    // The programs' cap, so that a script plays in the page exactly when it plays in them.
    if (text->size() > kLargestReplayScript) {
        error = "the replay is " + std::to_string(text->size()) + " bytes, more than the " +
                std::to_string(kLargestReplayScript) + " (32 MB) a replay script may hold";
        return false;
    }
    script = engine::ReplayScript::parse(*text, error);
    if (!script) error = "the replay: " + error;
    return script.has_value();
}

// The page's first animation frame shows the game's loading screen, made from its one template in
// an engine of its own, before the rest of the content is read: the player sees the game at once
// instead of a page that waits for the content. Nothing of it outlives the frame. The game's own
// first frame, at the next animation frame, shows the same screen over the level being built.
void drawLoadingScreen(WebGame& game) {
    game.loadingScreenDrawn = true;
    engine::Engine screen(engine::EngineConfig{.assetsRoot = kAssets, .contentFiles = game.toStart->contentFiles, .seed = 0});
    screen.service<engine::gles::GlRenderer>().prepare();
    screen.inputQueue().setScreenSize(game.canvas.width(), game.canvas.height());
    engine::GameObject& ui = screen.scene().createObject("UIs");
    ui.addComponent<engine::Canvas>();
    const engine::GameObject* loading = screen.resources().get(EnterScript::kLoadingScreen);
    if (!loading) return;  // the game's own first frame says what is wrong with the content
    screen.scene().instantiate(*loading, &ui);
    screen.frame(GameApp::kFixedFrameTime);
    engine::web::showFirstFrame();
}

// Reads the content and starts the game, its sound and its input; false, having said why on the
// page, when the content is malformed.
bool startGame(WebGame& game) {
    GameOptions options = std::move(*game.toStart);
    game.toStart.reset();
    const uint32_t seed = *options.seed;
    const bool replaying = options.replay.has_value();
    if (auto error = game.app.init(std::move(options))) {
        fail("content error: " + error->text, 2);
        return false;
    }
    engine::Audio& audio = game.app.engine().service<engine::Audio>();
    audio.setBackend(engine::web::openWebAudio());  // none without Web Audio: the game plays on in silence
    if (!replaying) {
        audio.setMuted(engine::web::keptFlag(kMutedSetting).value_or(false));
        game.mutedKept = audio.muted();
    }
    game.canvas.attach(game.app.engine().inputQueue());

    // A recorded game is replayed with the same seed on a screen of the same size.
    game.recorder = std::make_unique<engine::ReplayRecorder>(
        "played in a browser; replay with packitup-headless --seed " + std::to_string(seed) + " --screen " +
        std::to_string(game.canvas.width()) + " " + std::to_string(game.canvas.height()));
    return true;
}

// A frame of the page: none while it is hidden, so a hidden tab costs nothing, and once back the
// game goes on from where it was instead of jumping ahead by the time it was away.
void frame(double now) {
    WebGame& game = *theGame;
    if (game.stopped) return;
    if (!game.canvas.visible()) {
        game.hidden = true;
        return;
    }
    // The time spent hidden is taken off the clock: the first frame back is an ordinary one.
    if (game.hidden && game.lastNow) game.timeHidden += now - *game.lastNow - GameApp::kFixedFrameTime;
    game.hidden = false;
    game.canvas.fitDrawingBuffer();
    if (game.toStart) {
        if (!game.loadingScreenDrawn) {
            drawLoadingScreen(game);
            return;
        }
        if (!startGame(game)) {
            game.stopped = true;
            return;
        }
    }
    game.lastNow = now;
    const GameApp::FrameResult result = game.app.frame(now - game.timeHidden);
    if (result == GameApp::FrameResult::ReplayFailed) {
        // The game stops where the script could not go on, and the page says where and why.
        game.stopped = true;
        std::fputs(("packitup: replay: " + game.app.replayError() + "\n").c_str(), stderr);
        engine::web::showStopped("The replay stopped at " + game.app.replayError());
        return;
    }
    if (result != GameApp::FrameResult::Ran) return;
    ++game.framesDrawn;
    engine::web::showFrameDrawn(game.framesDrawn, game.canvas.width(), game.canvas.height());
    if (game.recorder) game.recorder->recordFrame(engine::Time::deltaTime(), game.app.engine().input());
    const engine::Audio& audio = game.app.engine().service<engine::Audio>();
    if (const std::vector<int>* buzz = buzzFor(audio.thisFrame())) engine::web::vibrate(*buzz);
    keepMuted(game, audio);

    if (game.framesDrawn == 1) engine::web::showFirstFrame();
    // The colours around the canvas follow what the canvas shows at its edges: read again a few
    // frames after the level or its screens change, once the decor is up, never from the loading
    // screen, and while this frame is still there to read.
    const int level = GameManager::Istance().whichLevel;
    const std::size_t screens = GameManager::Istance().openScreens().size();
    if (level != game.levelShown || screens != game.screensShown) {
        game.levelShown = level;
        game.screensShown = screens;
        game.backgroundDue = game.framesDrawn + kFramesBeforeSceneIsUp;
    }
    if (game.backgroundDue != 0 && game.framesDrawn >= game.backgroundDue && !loadingScreenOpen()) {
        engine::web::setPageBackground(engine::web::edgeBackground(game.canvas.height()));
        game.backgroundDue = 0;
    }
}

}  // namespace

// What the page reads through window.packitup.
extern "C" {

const char* packitup_state() {
    static std::string line;
    line = theGame && theGame->framesDrawn > 0 ? traceFrame(theGame->app.engine()) : "null";
    return line.c_str();
}

// Where an @PATH of the replay scripts is on screen now, as "[x,y]" in drawing-buffer pixels, or
// "null" when it names nothing.
const char* packitup_locate(const char* path) {
    static std::string where;
    std::optional<glm::vec2> found;
    if (theGame && theGame->framesDrawn > 0 && path) found = replayPointOf(theGame->app.engine(), path);
    where = found ? engine::JsonWriter().floats(*found, 2).text() : "null";
    return where.c_str();
}

// The first rule of the packing that the game breaks now, or "".
const char* packitup_check() {
    static std::string fault;
    fault = theGame && theGame->framesDrawn > 0 ? packingFault(theGame->app.engine()) : "";
    return fault.c_str();
}

const char* packitup_replay() {
    static std::string text;
    text = theGame && theGame->recorder ? theGame->recorder->text() : "";
    return text.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    Options options;
    if (std::string problem = parseArguments(argc, argv, options); !problem.empty()) return fail(problem);
    std::optional<engine::ReplayScript> script;
    if (std::string error; !takeReplay(script, error)) return fail(error);
    std::optional<std::string> packed = engine::web::takePageFile("content");
    if (!packed) return fail("the page fetched no content");
    std::string why;
    registerAllComponents();  // the archive names them
    std::shared_ptr<const engine::CookedArchive> content = engine::CookedArchive::unpack(kAssets, *packed, why);
    if (!content) return fail("the content file is damaged: " + why);

    theGame = new WebGame;  // lives as long as the page
    WebGame& game = *theGame;
    if (!game.canvas.open()) return fail(game.canvas.error());

    // The seed is chosen here, not by the engine, so that the recorded game can name it.
    const uint32_t seed = options.seed.value_or(uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
    GameOptions& gameOptions = game.toStart.emplace(
        GameOptions{.assets = options.assets, .contentFiles = std::move(content), .seed = seed, .clock = FrameClock::Wall});
    gameOptions.replay = std::move(script);
    if (options.trace) gameOptions.trace = engine::web::publishTraceLine;
    // The browser's GPU process compiles the shaders and takes the uploads while this thread reads
    // the content, instead of in the first frame.
    gameOptions.beforeContent = [](engine::Engine& engine) { engine.service<engine::gles::GlRenderer>().prepare(); };
    engine::web::runEveryAnimationFrame(frame);
    return 0;
}
