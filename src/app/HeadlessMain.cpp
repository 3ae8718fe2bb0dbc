// packitup-headless: the real game with no window, a fixed frame time and scripted input.
// For tests, replays, benchmarks and bots.
//
//   packitup-headless [--assets DIR] [--seed N] [--screen W H] --replay SCRIPT [--trace FILE.jsonl]
//   packitup-headless [--assets DIR] [--seed N] [--seconds S]      (no input: the game runs by itself)
//
//   packitup-headless --help                                         (the options, then exit 0)
//
// Exit codes: 0 played through, 1 a bad argument or replay line (before any frame runs), a
// replay that could not go on or a trace that could not be written, 2 a content error (before
// the first frame).
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/OutputFile.h"

namespace {

constexpr int kScreenWidth = 1080;  // a phone's portrait screen, unless --screen says otherwise
constexpr int kScreenHeight = 1920;

constexpr const char* kUsage =
    "usage: packitup-headless [--assets DIR] [--seed N] [--screen W H] --replay SCRIPT [--trace FILE.jsonl]\n"
    "       packitup-headless [--assets DIR] [--seed N] [--screen W H] [--seconds S] [--trace FILE.jsonl]";

struct Options : CommonOptions {
    std::string trace;
    double seconds = 3.0;
};

int fail(const std::string& message) {
    std::fprintf(stderr, "packitup-headless: %s\n", message.c_str());
    return 1;
}

// Fills `options`; an empty string when all is well, else what is wrong.
std::string parseArguments(int argc, char** argv, Options& options) {
    auto takeOwn = [&](const std::string& arg, const auto& value) -> std::optional<std::string> {
        if (arg == "--trace") {
            return takeNameValue("--trace", "a file", value, options.trace);
        } else if (arg == "--seconds") {
            const char* v = value();
            if (!v || !parseDecimal(v, 0, 86400, options.seconds))
                return refusedValue("--seconds takes a number of seconds from 0 to 86400", v);
        } else {
            return std::nullopt;
        }
        return "";
    };
    return parseCommandLine(argc, argv, options, takeOwn, kUsage);
}

void printHelp() {
    const std::string about =
        "The real game with no window: plays a replay script's input at a fixed frame time, or lets\n"
        "the game run by itself. Exits 0 played through, 1 a bad argument or replay, 2 a content error.\n";
    const std::string own =
        "  --trace FILE       writes one JSON line of the game's state after every frame\n"
        "  --seconds S        without --replay, how long the game runs by itself (default: 3)\n";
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
    engine::OutputFile trace;
    if (!options.trace.empty() && !trace.open(options.trace)) return fail(trace.error());

    const bool scripted = script.has_value();
    GameApp app;
    GameOptions game{.assets = options.assets,
                     .seed = options.seed,
                     .screenWidth = options.screenWidth ? options.screenWidth : kScreenWidth,
                     .screenHeight = options.screenHeight ? options.screenHeight : kScreenHeight,
                     .clock = FrameClock::Fixed,
                     .replay = std::move(script)};
    if (trace.isOpen()) game.trace = [&trace](const std::string& line) {
        trace.write(line);
        trace.write("\n");
    };
    if (auto error = app.init(std::move(game))) {
        std::fprintf(stderr, "content error: %s\n", error->text.c_str());
        return 2;
    }

    // The clock is fixed: `now` is never read. A trace that cannot be written ends the run: what
    // it was run for is lost.
    if (scripted) {
        GameApp::FrameResult result;
        while ((result = app.frame(0.0)) == GameApp::FrameResult::Ran && !trace.failed()) {}
        if (result == GameApp::FrameResult::ReplayFailed) return fail(options.replay + ": " + app.replayError());
    } else {
        const long frames = long(options.seconds / GameApp::kFixedFrameTime + 0.5);
        for (long i = 0; i < frames && !trace.failed(); ++i) app.frame(0.0);
    }
    if (!trace.close()) return fail(trace.error());
    engine::Log::line("packitup-headless: " + std::to_string(engine::Time::frameCount()) + " frames over " +
                      std::to_string(app.engine().scene().objects().size()) + " scene objects");
    return 0;
}
