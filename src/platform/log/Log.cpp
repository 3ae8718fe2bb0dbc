/*
 * Keeps the frame's log lines, the output sink and the random generator as process-wide state
 * behind small accessors. Log and Random go through these, so pointing them at another list or
 * generator redirects later calls, and nullptr brings back the process's own.
 */
#include "platform/log/Log.h"

#include <chrono>
#include <cstdio>

namespace engine {

namespace {
// Borrowed, not owned: the list must outlive its use here or be replaced first.
std::vector<std::string>* linesInUse = nullptr;
std::vector<std::string>& frameLines() {
    static std::vector<std::string> processOwn;
    return linesInUse ? *linesInUse : processOwn;
}
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> current;
    return current;
}
std::mt19937* generatorInUse = nullptr;
std::mt19937& generator() {
    static std::mt19937 processOwn = Random::unseeded();
    return generatorInUse ? *generatorInUse : processOwn;
}
}  // namespace

void Log::line(const std::string& text) {
    frameLines().push_back(text);
    if (sink()) {
        sink()(text);
    } else {
        // Written by size, so a zero byte inside the text does not cut it short.
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

const std::vector<std::string>& Log::thisFrame() { return frameLines(); }
void Log::beginFrame() { frameLines().clear(); }
void Log::setSink(std::function<void(const std::string&)> newSink) { sink() = std::move(newSink); }
void Log::keepLinesIn(std::vector<std::string>* lines) { linesInUse = lines; }

void Random::seed(uint32_t seed) { generator().seed(seed); }
void Random::drawFrom(std::mt19937* newGenerator) { generatorInUse = newGenerator; }
std::mt19937 Random::unseeded() { return std::mt19937(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count())); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Rejection sampling on mt19937's output, which the standard fixes: distributions are not.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // The largest multiple of `span` within 2^32; draws from there up are thrown away, so each
    // remainder is equally likely. For a span of 10 it is 4294967290, and the top six values are
    // redrawn.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t draw;
    do {
        draw = generator()();
    } while (draw >= limit);
    return int(int64_t(minInclusive) + int64_t(draw % span));
}

}  // namespace engine
