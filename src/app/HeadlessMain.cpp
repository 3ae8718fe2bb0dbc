// packitup-headless: the real game with no window, a fixed frame time and no input of its own.
// For tests, replays, benchmarks and ./play until the window exists.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Registration.h"
#include "platform/Engine.h"

namespace {

struct Options {
    std::string assets = "assets";
    std::optional<uint32_t> seed;
    double seconds = 3.0;
};

int usage(const char* message) {
    std::fprintf(stderr, "packitup-headless: %s\nusage: packitup-headless [--assets DIR] [--seed N] [--seconds S]\n",
                 message);
    return 1;
}

bool parseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        double number = 0;
        if (arg == "--assets" && hasValue) {
            options.assets = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            if (!parseNumber(argv[++i], number) || number < 0 || number > 4294967295.0) return usage("bad --seed");
            options.seed = uint32_t(number);
        } else if (arg == "--seconds" && hasValue) {
            if (!parseNumber(argv[++i], number) || number < 0 || number > 86400) return usage("bad --seconds");
            options.seconds = number;
        } else {
            return usage(("unknown argument " + arg).c_str());
        }
    }

    registerAllComponents();
    engine::Engine engine({.assetsRoot = options.assets, .seed = options.seed});
    if (auto error = engine.loadContent()) {
        std::fprintf(stderr, "content error: %s\n", error->text.c_str());
        return 2;
    }
    constexpr float kFrameTime = 1.0f / 60.0f;
    long frames = long(options.seconds / kFrameTime + 0.5);
    for (long i = 0; i < frames; ++i) engine.frame(kFrameTime);
    engine::Log::line("packitup-headless: " + std::to_string(frames) + " frames over " +
                      std::to_string(engine.scene().objects().size()) + " scene objects");
    return 0;
}
