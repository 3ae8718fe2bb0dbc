/*
 * Turns the words of a command line into checked settings and refuses runs whose files would
 * clash. parseCommandLine offers each word first to the shared options, then to the front end's
 * own reader, and both read values through one OptionValues that moves the loop along. Problems
 * travel as text: an empty string is success, and an empty optional means the word was not
 * recognised. The clash checks look at the disk as it stands, so they belong after the parse and
 * before an output is opened.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/RegularFile.h"
#include "platform/text/Decimal.h"
#include "platform/text/Quote.h"

namespace {

// Empty text fails, which is how "", ".5" and "3." are turned away by the two parsers that use
// this.
bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool parseWholeNumber(const char* text, long long min, long long max, long long& out) {
    const std::string_view digits(text);
    if (!allDigits(digits)) return false;
    // Digits alone can still overflow: from_chars then reports an error and leaves `out` as it
    // was. A number that fits but lies outside [min, max] has already been stored, so `out` counts
    // only when this returns true.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return ec == std::errc() && out >= min && out <= max;
}

bool parseDecimal(const char* text, double min, double max, double& out) {
    const std::string_view number(text);
    const size_t point = number.find('.');
    // Without a point this tests the whole text, as substr stops at the end. "1.2.3" is split at
    // its first point, and the "2.3" left over fails the next test.
    if (!allDigits(number.substr(0, point))) return false;
    if (point != std::string_view::npos && !allDigits(number.substr(point + 1))) return false;
    out = *engine::readDouble(number);  // only digits and one point are left
    return out >= min && out <= max;
}

std::string takeNameValue(const char* option, const char* wants, const OptionValues& value,
                          std::string& out) {
    const char* v = value();
    if (!v || !*v) return std::string(option) + " takes " + wants + (v ? ", not an empty name" : "");
    out = v;
    return "";
}

std::string takeFrameCount(const OptionValues& value, std::optional<long>& out) {
    long long frames = 0;
    const char* v = value();
    if (!v || !parseWholeNumber(v, 1, 100000000, frames))
        return refusedValue("--frames takes a whole number of frames from 1 to 100000000", v);
    // The cast loses nothing, even where long has 32 bits: the limit is far below 2147483647.
    out = long(frames);
    return "";
}

std::string refusedValue(const std::string& wants, const char* text) {
    return text ? wants + ", not " + engine::quoted(text) : wants;
}

namespace {

// One side of --screen into `out`: "" when all is well, else what is wrong.
std::string readScreenSide(const char* text, long long& out) {
    const std::string most = std::to_string(kLargestScreenSide);
    // The upper bound is left open here so that 5000 reaches the next test and is told about the
    // limit, while "0", "-5" and "12px" get the general message.
    if (!text || !parseWholeNumber(text, 1, LLONG_MAX, out))
        return refusedValue("--screen takes a width and a height in whole pixels, each from 1 to " + most, text);
    if (out > kLargestScreenSide)
        return refusedValue("--screen takes at most " + most + " pixels a side, what a GL context is sure to hold", text);
    return "";
}

}  // namespace

// Each line of `ownOptions` must end with its own newline, or --help would be joined to the last
// of them.
std::string optionsHelp(const std::string& screen, const std::string& ownOptions) {
    return "  --assets DIR       the content folder (default: assets)\n"
           "  --seed N           the seed of the game's random choices, a whole number from 0 to 4294967295\n"
           "                     (default: a new one every run)\n"
           "  --screen W H       the screen in whole pixels, each from 1 to " +
           std::to_string(kLargestScreenSide) + " (default: " + screen + ")\n" +
           "  --replay SCRIPT    plays the input of a replay script\n" + ownOptions +
           "  --help             prints this and exits\n";
}

std::optional<std::string> takeCommonOption(const std::string& arg, const OptionValues& value,
                                            CommonOptions& options) {
    long long number = 0;
    if (arg == "--assets") {
        if (auto problem = takeNameValue("--assets", "a folder", value, options.assets); !problem.empty()) return problem;
    } else if (arg == "--seed") {
        const char* v = value();
        if (!v || !parseWholeNumber(v, 0, UINT32_MAX, number))
            return refusedValue("--seed takes a whole number from 0 to 4294967295", v);
        options.seed = uint32_t(number);
    } else if (arg == "--screen") {
        long long height = 0;
        if (auto problem = readScreenSide(value(), number); !problem.empty()) return problem;
        // The two calls of value() read successive words, so the width must come first. Neither
        // side is stored until both have passed; "--screen 540" alone fails here on the missing
        // height.
        if (auto problem = readScreenSide(value(), height); !problem.empty()) return problem;
        options.screenWidth = int(number);
        options.screenHeight = int(height);
    } else if (arg == "--replay") {
        if (auto problem = takeNameValue("--replay", "a script", value, options.replay); !problem.empty()) return problem;
    } else {
        return std::nullopt;
    }
    return "";
}

std::string parseCommandLine(int argc, char** argv, CommonOptions& options, const OwnOptionReader& takeOwn,
                             const std::string& usage) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return "";
        }
        // `value` holds a reference to `i`, so each value read also moves the loop. With "--screen
        // 540 960" at 1, `i` is 3 after the reads and the next option is looked for at 4.
        const OptionValues value(argv, argc, i);
        std::optional<std::string> problem = takeCommonOption(arg, value, options);
        // The front end sees just the words the shared options left, so it cannot redefine one of
        // them.
        if (!problem) problem = takeOwn(arg, value);
        if (!problem) return "unknown argument " + engine::quoted(arg) + "\n" + usage + "\n(--help lists the options)";
        if (!problem->empty()) return *problem;
    }
    return "";
}

std::string refuseOverwritingTheScript(const CommonOptions& options, const char* option, const std::string& output) {
    if (options.replay.empty() || output.empty()) return "";
    struct stat script {}, written {};
    // stat follows symlinks. An output that does not exist yet cannot be the script, so a failed
    // stat means no clash.
    if (::stat(options.replay.c_str(), &script) != 0 || ::stat(output.c_str(), &written) != 0) return "";
    // Device and inode together identify a file, whatever path or hard link led to it.
    if (script.st_dev != written.st_dev || script.st_ino != written.st_ino) return "";
    // Paths are quoted whole: a long one cut short would not say which file is meant.
    constexpr size_t kLongestPath = 4096;
    return std::string(option) + " " + engine::quoted(output, kLongestPath) + " is the replay script " +
           engine::quoted(options.replay, kLongestPath) + ": writing it would overwrite the script";
}

namespace {

// Where `path` leads: the file itself when it exists, else its folder's real path and its name,
// so that two spellings of a file not made yet still meet.
std::string whereItLeads(std::string path, struct stat& found, bool& exists) {
    exists = ::stat(path.c_str(), &found) == 0;
    // A link to a file not made yet leads where writing through it would make the file.
    char target[PATH_MAX];
    // stat fails on a dangling link, so its targets are followed by hand. The hop limit ends a
    // circle of links, and readlink fails on anything that is not a link, which ends the walk too.
    for (int hops = 0; !exists && hops < 8; ++hops) {
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0) break;
        const std::string to(target, size_t(length));
        const size_t at = path.find_last_of('/');
        // A relative target is resolved from the link's own folder: "out/a.png" pointing to
        // "b.png" becomes "out/b.png".
        path = to.front() == '/' || at == std::string::npos ? to : path.substr(0, at + 1) + to;
    }
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    char real[PATH_MAX];
    // Only the folder goes through realpath, as the file itself may not exist. "x.png" and
    // "./x.png" thus get the same folder and meet; if the folder cannot be resolved, the path is
    // compared as spelled.
    if (!::realpath(folder.c_str(), real)) return path;
    return std::string(real) + "/" + path.substr(slash == std::string::npos ? 0 : slash + 1);
}

bool sameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat foundA {}, foundB {};
    bool existsA = false, existsB = false;
    const std::string leadsA = whereItLeads(a, foundA, existsA), leadsB = whereItLeads(b, foundB, existsB);
    // Existing files are compared by identity, since hard links have different paths; the resolved
    // paths matter only when neither file exists. If just one exists, they differ.
    if (existsA && existsB) return foundA.st_dev == foundB.st_dev && foundA.st_ino == foundB.st_ino;
    return !existsA && !existsB && leadsA == leadsB;
}

}  // namespace

std::string refuseOutputsThatMeet(const std::vector<std::pair<const char*, std::string>>& outputs) {
    constexpr size_t kLongestPath = 4096;
    for (size_t i = 0; i < outputs.size(); ++i)
        for (size_t j = i + 1; j < outputs.size(); ++j) {
            const auto& [optionA, fileA] = outputs[i];
            const auto& [optionB, fileB] = outputs[j];
            if (fileA.empty() || fileB.empty() || fileA == "/dev/null" || !sameFile(fileA, fileB)) continue;
            return std::string(optionA) + " " + engine::quoted(fileA, kLongestPath) + " and " + optionB + " " +
                   engine::quoted(fileB, kLongestPath) + " are the same file: each would spoil the other";
        }
    return "";
}

std::optional<engine::ReplayScript> readReplayScript(const std::string& path, std::string& error) {
    std::string why;
    std::optional<std::string> text = engine::readRegularFile(path, kLargestReplayScript, why);
    if (!text) {
        error = path + ": " + why;
        return std::nullopt;
    }
    auto script = engine::ReplayScript::parse(*text, error);
    // The parser's message knows the line but not the file, so the path is put in front.
    if (!script) error = path + ": " + error;
    return script;
}

bool readReplayOption(const CommonOptions& options, std::optional<engine::ReplayScript>& script, std::string& error) {
    // Clearing first keeps an earlier script from surviving; a caller tells "no --replay" from
    // "script read" by whether `script` holds anything after true.
    script.reset();
    if (options.replay.empty()) return true;
    script = readReplayScript(options.replay, error);
    return script.has_value();
}
