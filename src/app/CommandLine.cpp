#include "app/CommandLine.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

bool parseNumber(const char* text, double min, double max, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out >= min && out <= max;
}

std::optional<std::string> takeCommonOption(const std::string& arg, const std::function<const char*()>& value,
                                            CommonOptions& options) {
    double number = 0;
    if (arg == "--assets") {
        const char* v = value();
        if (!v) return "--assets takes a folder";
        options.assets = v;
    } else if (arg == "--seed") {
        const char* v = value();
        if (!v || !parseNumber(v, 0, 4294967295.0, number)) return "--seed takes a number";
        options.seed = uint32_t(number);
    } else if (arg == "--screen") {
        const char* w = value();
        const char* h = value();
        double height = 0;
        if (!w || !h || !parseNumber(w, 1, 16384, number) || !parseNumber(h, 1, 16384, height) ||
            number != double(int(number)) || height != double(int(height)))
            return "--screen takes a width and a height in whole pixels";
        options.screenWidth = int(number);
        options.screenHeight = int(height);
    } else if (arg == "--replay") {
        const char* v = value();
        if (!v) return "--replay takes a script";
        options.replay = v;
    } else {
        return std::nullopt;
    }
    return "";
}

std::string parseCommandLine(int argc, char** argv, CommonOptions& options, const OwnOptionReader& takeOwn,
                             const std::string& usage) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::function<const char*()> value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        std::optional<std::string> problem = takeCommonOption(arg, value, options);
        if (!problem) problem = takeOwn(arg, value);
        if (!problem) return "unknown argument " + arg + "\n" + usage;
        if (!problem->empty()) return *problem;
    }
    return "";
}

std::optional<engine::ReplayScript> readReplayScript(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto script = engine::ReplayScript::parse(text.str(), error);
    if (!script) error = path + ": " + error;
    return script;
}

bool readReplayOption(const CommonOptions& options, std::optional<engine::ReplayScript>& script, std::string& error) {
    script.reset();
    if (options.replay.empty()) return true;
    script = readReplayScript(options.replay, error);
    return script.has_value();
}
