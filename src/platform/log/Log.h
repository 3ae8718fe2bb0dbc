// The engine log and seedable random integers. An engine keeps its own frame's lines and its own
// generator, which Log and Random use while it runs; outside any engine they use the process's.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace engine {

class Log {
public:
    // Writes one line: to the sink (stdout unless replaced) and to this frame's list.
    static void line(const std::string& text);
    // The lines written since the frame began (the trace's "log").
    static const std::vector<std::string>& thisFrame();
    static void beginFrame();
    // Replaces where lines go; an empty function restores stdout.
    static void setSink(std::function<void(const std::string&)> sink);
    // The list the frame's lines are kept in from now on; nullptr for the process's own.
    static void keepLinesIn(std::vector<std::string>* lines);
};

class Random {
public:
    static void seed(uint32_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty. The same
    // seed gives the same numbers on every compiler and front end.
    static int range(int minInclusive, int maxExclusive);
    // The generator drawn from from now on; nullptr for the process's own.
    static void drawFrom(std::mt19937* generator);
    // A generator seeded from the clock, for a game given no seed.
    static std::mt19937 unseeded();
};

}  // namespace engine
