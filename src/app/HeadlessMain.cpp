// packitup-headless: the real game with no window, a fixed frame time and scripted input.
// For tests, replays, benchmarks and bots.
//
//   packitup-headless [--assets DIR] [--seed N] [--screen W H] --replay SCRIPT [--frames N] [--trace FILE.jsonl]
//                     [--draw-list FILE.json]
//   packitup-headless [--assets DIR] [--seed N] [--seconds S | --frames N]   (no input: the game runs by itself)
//
//   packitup-headless --help                                         (the options, then exit 0)
//
// --draw-list writes what the last frame shows (at the end of the replay, or at --frames N) as JSON.
//
// Exit codes: 0 played through, 1 a bad argument or replay line (before any frame runs), a
// replay that could not go on or a trace or draw list that could not be written, 2 a content
// error (before the first frame).
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "flow/ContentRules.h"
#include "platform/content/ContentFiles.h"
#include "platform/files/OutputFile.h"
#include "platform/render/DrawListJson.h"

namespace {

constexpr int kScreenWidth = 1080;  // a phone's portrait screen, unless --screen says otherwise
constexpr int kScreenHeight = 1920;

constexpr const char* kUsage =
    "usage: packitup-headless [--assets DIR] [--seed N] [--screen W H] --replay SCRIPT [--frames N]\n"
    "                         [--trace FILE.jsonl] [--draw-list FILE.json]\n"
    "       packitup-headless [--assets DIR] [--seed N] [--screen W H] [--seconds S | --frames N]\n"
    "                         [--trace FILE.jsonl] [--draw-list FILE.json]";

struct Options : CommonOptions {
    std::string trace;
    std::string drawList;
    std::optional<double> seconds;
    std::optional<long> frames;
};

constexpr double kDefaultSeconds = 3.0;

int fail(const std::string& message) {
    std::fprintf(stderr, "packitup-headless: %s\n", message.c_str());
    return 1;
}

// Fills `options`; an empty string when all is well, else what is wrong.
std::string parseArguments(int argc, char** argv, Options& options) {
    auto takeOwn = [&](const std::string& arg, const auto& value) -> std::optional<std::string> {
        if (arg == "--trace") {
            return takeNameValue("--trace", "a file", value, options.trace);
        } else if (arg == "--draw-list") {
            return takeNameValue("--draw-list", "a file", value, options.drawList);
        } else if (arg == "--frames") {
            return takeFrameCount(value, options.frames);
        } else if (arg == "--seconds") {
            const char* v = value();
            double seconds = 0;
            if (!v || !parseDecimal(v, 0, 86400, seconds))
                return refusedValue("--seconds takes a number of seconds from 0 to 86400", v);
            options.seconds = seconds;
        } else {
            return std::nullopt;
        }
        return "";
    };
    std::string problem = parseCommandLine(argc, argv, options, takeOwn, kUsage);
    if (problem.empty() && !options.help && options.seconds && options.frames)
        return "--seconds and --frames both say how long the run is: give one of them";
    return problem;
}

void printHelp() {
    const std::string about =
        "The real game with no window: plays a replay script's input at a fixed frame time, or lets\n"
        "the game run by itself. Exits 0 played through, 1 a bad argument or replay, 2 a content error.\n";
    const std::string own =
        "  --trace FILE       writes one JSON line of the game's state after every frame\n"
        "  --draw-list FILE   writes what the last frame shows as one JSON object: the camera, the\n"
        "                     lights, every mesh with its kind, transform and colour, the UI\n"
        "  --seconds S        without --replay, how long the game runs by itself (default: 3)\n"
        "  --frames N         stops after N frames instead (with --replay: N frames in all)\n";
    std::fputs((std::string(kUsage) + "\n" + about + "\n" + optionsHelp("1080 1920", own)).c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (std::string problem = parseArguments(argc, argv, options); !problem.empty()) return fail(problem);
    if (options.help) {
        printHelp();
        return 0;
    }

    std::optional<engine::ReplayScript> script;
    if (std::string error; !readReplayOption(options, script, error)) return fail(error);
    if (std::string problem = refuseOverwritingTheScript(options, "--trace", options.trace); !problem.empty())
        return fail(problem);
    if (std::string problem = refuseOverwritingTheScript(options, "--draw-list", options.drawList); !problem.empty())
        return fail(problem);
    if (std::string problem = refuseOutputsThatMeet({{"--trace", options.trace}, {"--draw-list", options.drawList}});
        !problem.empty())
        return fail(problem);
    // Both files are opened before the game begins, so that a bad path is known at once; a run
    // that fails takes them away again, so that nothing half written is left to be mistaken.
    engine::OutputFile trace, drawList;
    const auto failLeavingNothing = [&](const std::string& message, int status = 1) {
        trace.discard();
        drawList.discard();
        if (status == 1) return fail(message);
        std::fprintf(stderr, "%s\n", message.c_str());
        return status;
    };
    if (!options.trace.empty() && !trace.open(options.trace)) return failLeavingNothing(trace.error());
    if (!options.drawList.empty() && !drawList.open(options.drawList)) return failLeavingNothing(drawList.error());

    const bool scripted = script.has_value();
    GameApp app;
    GameOptions game{.assets = options.assets,
                     .contentFiles = engine::diskContentFiles(options.assets),
                     .seed = options.seed,
                     .screenWidth = options.screenWidth ? options.screenWidth : kScreenWidth,
                     .screenHeight = options.screenHeight ? options.screenHeight : kScreenHeight,
                     .clock = FrameClock::Fixed,
                     .replay = std::move(script),
                     .contentRules = gameContentRules};
    if (trace.isOpen()) game.trace = [&trace](const std::string& line) {
        trace.write(line);
        trace.write("\n");
    };
    if (auto error = app.init(std::move(game))) return failLeavingNothing("content error: " + error->text, 2);

    // The clock is fixed: `now` is never read. A trace that cannot be written ends the run: what
    // it was run for is lost.
    if (scripted) {
        GameApp::FrameResult result;
        while ((result = app.frame(0.0)) == GameApp::FrameResult::Ran && !trace.failed()) {}
        if (result == GameApp::FrameResult::ReplayFailed) return failLeavingNothing(options.replay + ": " + app.replayError());
    }
    const long frames = options.frames ? *options.frames
                        : scripted     ? 0
                                       : long(options.seconds.value_or(kDefaultSeconds) / GameApp::kFixedFrameTime + 0.5);
    while (engine::Time::frameCount() < frames && !trace.failed()) app.frame(0.0);
    if (!trace.close()) return failLeavingNothing(trace.error());
    if (drawList.isOpen()) {
        engine::render::DrawList list;
        engine::render::buildDrawList(engine::render::drawSourceOf(app.engine()), list);
        drawList.write(engine::render::drawListJson(list));
        if (!drawList.close()) return failLeavingNothing(drawList.error());
    }
    engine::Log::line("packitup-headless: " + std::to_string(engine::Time::frameCount()) + " frames over " +
                      std::to_string(app.engine().scene().objects().size()) + " scene objects");
    return 0;
}
