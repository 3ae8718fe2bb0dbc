// What the front ends' command lines share: --assets, --seed, --screen and --replay, number
// parsing, and reading a replay script.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/headless/Replay.h"

struct CommonOptions {
    std::string assets = "assets";
    std::optional<uint32_t> seed;
    std::string replay;
    // --screen W H in pixels; 0 until given, when each front end keeps its own default.
    int screenWidth = 0;
    int screenHeight = 0;
};

// A number of the whole text, within [min, max].
bool parseNumber(const char* text, double min, double max, double& out);

// Takes `arg` when it is one of the shared options, reading its value through `value` (nullptr
// when the command line has no more words). Nothing when `arg` is not a shared option; else ""
// when all is well, or what is wrong.
std::optional<std::string> takeCommonOption(const std::string& arg, const std::function<const char*()>& value,
                                            CommonOptions& options);

// What a front end reads of its own options: for `arg`, nothing when it is not one of them; else
// "" when all is well, or what is wrong. It reads values through `value`, like takeCommonOption.
using OwnOptionReader =
    std::function<std::optional<std::string>(const std::string& arg, const std::function<const char*()>& value)>;

// Reads the whole command line into `options` and, through `takeOwn`, the front end's own options.
// "" when all is well, else what is wrong (an unknown argument comes with `usage`).
std::string parseCommandLine(int argc, char** argv, CommonOptions& options, const OwnOptionReader& takeOwn,
                             const std::string& usage);

// The script at `path`, or nothing with `error` saying why ("PATH: line N: why").
std::optional<engine::ReplayScript> readReplayScript(const std::string& path, std::string& error);

// The script --replay names, into `script`; it stays empty without --replay. False, with `error`
// saying why, when the script cannot be read.
bool readReplayOption(const CommonOptions& options, std::optional<engine::ReplayScript>& script, std::string& error);
