// What the front ends' command lines share: --assets, --seed, --screen, --replay and --help,
// strict number parsing, and reading a replay script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/Replay.h"

struct CommonOptions {
    std::string assets = "assets";
    std::optional<uint32_t> seed;
    std::string replay;
    // --screen W H in pixels; 0 until given, when each front end keeps its own default.
    int screenWidth = 0;
    int screenHeight = 0;
    bool help = false;  // --help: the front end prints its options and exits
};

// The widest or tallest --screen takes, in pixels: every phone and desktop screen fits, and so does
// a framebuffer on any GL context the game runs on, with its screenshot, in a few hundred MB. The
// desktop window checks its framebuffer against its own context's limits as well.
inline constexpr int kLargestScreenSide = 4096;

// Plain decimal digits and nothing else (no sign, space, point, exponent or 0x), within [min, max].
bool parseWholeNumber(const char* text, long long min, long long max, long long& out);

// Digits with an optional fraction after a point ("3", "0.25") and nothing else, within [min, max].
bool parseDecimal(const char* text, double min, double max, double& out);

// The words that follow an option on its command line, read one by one as its values.
class OptionValues {
public:
    // The words are words[0, count); `at` is the option's own place, and moves past each value read.
    OptionValues(const char* const* words, int count, int& at) : words_(words), count_(count), at_(at) {}
    // The next word, or nullptr when the command line has no more.
    const char* operator()() const { return at_ + 1 < count_ ? words_[++at_] : nullptr; }

private:
    const char* const* words_;
    int count_;
    int& at_;
};

// What an option says when its value is missing (`text` is nullptr) or refused:
// "WANTS" or "WANTS, not 'TEXT'", the text quoted and escaped.
std::string refusedValue(const std::string& wants, const char* text);

// An option's value that names a file or a folder, into `out`: "" when all is well, else what is
// wrong. An empty name is refused: it names nothing, and ignoring it would hide the slip.
std::string takeNameValue(const char* option, const char* wants, const OptionValues& value,
                          std::string& out);

// --frames N's value into `out`: "" when all is well, else what is wrong.
std::string takeFrameCount(const OptionValues& value, std::optional<long>& out);

// The option lines of --help: the shared ones (`screen` says the front end's default size), the
// front end's `ownOptions` (lines like "  --trace FILE       writes...\n"), then --help itself.
std::string optionsHelp(const std::string& screen, const std::string& ownOptions);

// Takes `arg` when it is one of the shared options, reading its value through `value` (nullptr
// when the command line has no more words). Nothing when `arg` is not a shared option; else ""
// when all is well, or what is wrong.
std::optional<std::string> takeCommonOption(const std::string& arg, const OptionValues& value,
                                            CommonOptions& options);

// What a front end reads of its own options: for `arg`, nothing when it is not one of them; else
// "" when all is well, or what is wrong. It reads values through `value`, like takeCommonOption.
using OwnOptionReader =
    std::function<std::optional<std::string>(const std::string& arg, const OptionValues& value)>;

// Reads the whole command line into `options` and, through `takeOwn`, the front end's own options.
// "" when all is well, else what is wrong (an unknown argument comes with `usage`). --help (or -h)
// anywhere sets options.help and ends the reading there.
std::string parseCommandLine(int argc, char** argv, CommonOptions& options, const OwnOptionReader& takeOwn,
                             const std::string& usage);

// "" unless `output`, the file `option` is to write, is the replay script --replay reads, however
// the two are spelled (another path, a symlink, a hard link); then why it is refused.
std::string refuseOverwritingTheScript(const CommonOptions& options, const char* option, const std::string& output);

// "" unless two of `outputs` (an option and the file it writes; an empty file is no output) name
// the same file, however spelled (another path, a symlink, a hard link, a file not made yet); then
// why that is refused: each would spoil the other. /dev/null takes any number of them.
std::string refuseOutputsThatMeet(const std::vector<std::pair<const char*, std::string>>& outputs);

// The most a replay script may hold: a monkey's hours of play fit many times over, while /dev/zero
// or a mistaken huge file is refused before it is read into memory.
inline constexpr std::size_t kLargestReplayScript = 32 * 1024 * 1024;

// The script at `path`, a regular file of at most kLargestReplayScript bytes, or nothing with
// `error` saying why ("PATH: line N: why", "PATH: a directory, not a regular file").
std::optional<engine::ReplayScript> readReplayScript(const std::string& path, std::string& error);

// The script --replay names, into `script`; it stays empty without --replay. False, with `error`
// saying why, when the script cannot be read.
bool readReplayOption(const CommonOptions& options, std::optional<engine::ReplayScript>& script, std::string& error);
