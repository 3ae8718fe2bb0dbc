// The options both front ends read: a bad value is refused with a message, never half taken.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Runs takeCommonOption over `words` (the option first) like a front end's loop does.
std::optional<std::string> take(std::vector<const char*> words, CommonOptions& options) {
    // `at` is the place of the option itself, so its values start at the next word. The result has
    // three meanings that the tests below lean on: nullopt for an option that is not a shared one,
    // "" for one that was taken, otherwise the message of the refusal.
    int at = 0;
    return takeCommonOption(words[0], OptionValues(words.data(), int(words.size()), at), options);
}

TEST(CommandLine, TheScreenSizeTakesTwoWholePixelCounts) {
    CommonOptions options;
    ASSERT_EQ(take({"--screen", "1080", "1920"}, options), std::optional<std::string>(""));
    EXPECT_EQ(options.screenWidth, 1080);
    EXPECT_EQ(options.screenHeight, 1920);

    // In the rows with "tall" and 99999 the width 540 is good by itself, and still screenWidth
    // must stay 0: both values have to pass before either is stored.
    for (std::vector<const char*> words : {std::vector<const char*>{"--screen", "540"},
                                           {"--screen"},
                                           {"--screen", "0", "960"},
                                           {"--screen", "540.5", "960"},
                                           {"--screen", "540", "tall"},
                                           {"--screen", "540", "99999"}}) {
        CommonOptions refused;
        auto message = take(words, refused);
        ASSERT_TRUE(message.has_value());
        // Both refusals of a size begin this way, the one that gives the range and the one for
        // more than 4096 pixels, so the row with 99999 passes here too.
        EXPECT_NE(message->find("--screen takes"), std::string::npos) << *message;
        EXPECT_EQ(refused.screenWidth, 0) << "a refused size leaves the default";
        EXPECT_EQ(refused.screenHeight, 0);
    }
}

// Numbers are plain decimal digits, whole: "1.5" is not seed 1, " 7" is not 7, "0x10" is not 16.
TEST(CommandLine, NumbersAreReadStrictlyAndARefusedOneIsQuoted) {
    // 4294967295 is the largest uint32_t and the last seed taken, 4294967296 the first one
    // refused. "007" shows that leading zeros are allowed. A missing value leaves nothing to
    // quote, so that message ends with the range, and a control byte has to come back spelled out
    // as visible text.
    struct Case {
        std::vector<const char*> words;
        const char* problem;  // "" when taken
    } cases[] = {
        {{"--seed", "0"}, ""},
        {{"--seed", "007"}, ""},
        {{"--seed", "4294967295"}, ""},
        {{"--seed", "1.5"}, "--seed takes a whole number from 0 to 4294967295, not '1.5'"},
        {{"--seed", " 7"}, "--seed takes a whole number from 0 to 4294967295, not ' 7'"},
        {{"--seed", "7 "}, "--seed takes a whole number from 0 to 4294967295, not '7 '"},
        {{"--seed", "+7"}, "--seed takes a whole number from 0 to 4294967295, not '+7'"},
        {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not '-1'"},
        {{"--seed", "0x10"}, "--seed takes a whole number from 0 to 4294967295, not '0x10'"},
        {{"--seed", "1e9"}, "--seed takes a whole number from 0 to 4294967295, not '1e9'"},
        {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295, not '4294967296'"},
        {{"--seed", "99999999999999999999999"}, "--seed takes a whole number from 0 to 4294967295, not '9999"},
        {{"--seed", ""}, "--seed takes a whole number from 0 to 4294967295, not ''"},
        {{"--seed", "\x1b[2J"}, "--seed takes a whole number from 0 to 4294967295, not '\\x1b[2J'"},
        {{"--seed"}, "--seed takes a whole number from 0 to 4294967295"},
        {{"--screen", "1e3", "960"}, "--screen takes a width and a height in whole pixels, each from 1 to 4096, not '1e3'"},
        {{"--screen", "540", "0x3c0"}, "--screen takes a width and a height in whole pixels, each from 1 to 4096, not '0x3c0'"},
    };
    for (const Case& c : cases) {
        CommonOptions options;
        auto message = take(c.words, options);
        ASSERT_TRUE(message.has_value()) << c.words[0];
        // Compares only as much of the message as `problem` is long, so the row of many nines can
        // stop after four digits. An empty `problem` matches any message this way, which is why
        // the branch for accepted rows compares the whole text again.
        EXPECT_EQ(message->substr(0, std::string(c.problem).size()), c.problem) << c.words[1];
        if (*c.problem) {
            EXPECT_EQ(options.seed, std::nullopt) << "a refused seed is not half taken: " << c.words[1];
            EXPECT_EQ(options.screenWidth, 0);
        } else {
            EXPECT_EQ(*message, "");
            // An accepted row has to be a --seed row, since a seed is expected here.
            EXPECT_TRUE(options.seed.has_value());
        }
    }
}

TEST(CommandLine, DecimalsHaveDigitsOnBothSidesOfAnyPointAndNothingElse) {
    // `value` counts only in the rows that are taken. 86400 is accepted and 86400.5 is not, so the
    // upper bound belongs to the range; "-0" fails because of its sign, not its size.
    struct Case {
        const char* text;
        bool taken;
        double value;
    } cases[] = {
        {"3", true, 3},       {"0.25", true, 0.25}, {"86400", true, 86400}, {"007.50", true, 7.5},
        {".5", false, 0},     {"5.", false, 0},     {"1e1", false, 0},      {"0x10", false, 0},
        {" 1", false, 0},     {"1 ", false, 0},     {"-0", false, 0},       {"+1", false, 0},
        {"nan", false, 0},    {"inf", false, 0},    {"1.2.3", false, 0},    {"", false, 0},
        {"86400.5", false, 0},
    };
    for (const Case& c : cases) {
        // -1 lies outside the range asked for, so a number accepted but never written to `value`
        // fails the comparison below.
        double value = -1;
        EXPECT_EQ(parseDecimal(c.text, 0, 86400, value), c.taken) << c.text;
        if (c.taken) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// An empty name would be ignored without a word (no trace, no replay): it is refused instead.
TEST(CommandLine, AnEmptyNameIsRefusedWhereAFileOrFolderIsNamed) {
    // An empty name and a missing one are told apart: --replay with "" is told "not an empty
    // name", --replay alone gets the shorter message.
    struct Case {
        std::vector<const char*> words;
        const char* problem;
    } cases[] = {
        {{"--replay", ""}, "--replay takes a script, not an empty name"},
        {{"--replay"}, "--replay takes a script"},
        {{"--assets", ""}, "--assets takes a folder, not an empty name"},
    };
    for (const Case& c : cases) {
        CommonOptions options;
        EXPECT_EQ(take(c.words, options), std::optional<std::string>(c.problem));
        EXPECT_EQ(options.replay, "");
        EXPECT_EQ(options.assets, "assets");
    }
    // A front end's own file options go through the same check.
    for (const char* given : {"", "out.jsonl"}) {
        std::string trace;
        const char* words[] = {given};
        int at = -1;  // the option itself is not among the words
        // *given is the terminating zero for "" and a letter for "out.jsonl", so the first pass
        // expects the refusal and the second an empty text. `trace` ends equal to `given` in both:
        // still empty in the first, set in the second.
        EXPECT_EQ(takeNameValue("--trace", "a file", OptionValues(words, 1, at), trace),
                  *given ? "" : "--trace takes a file, not an empty name");
        EXPECT_EQ(trace, given);
    }
}

TEST(CommandLine, HelpAnywhereStopsTheReadingAndAsksForTheOptions) {
    // Nothing after --help is read, so neither --no-such-option nor the bad seed "x" turns into an
    // error; what stands before it, like --seed 7, is still read as usual.
    for (std::vector<const char*> words : {std::vector<const char*>{"--help"},
                                           {"-h"},
                                           {"--seed", "7", "--help", "--no-such-option"},
                                           {"--help", "--seed", "x"}}) {
        // argv has the shape main receives, the program's name first. The casts only fit that
        // type: the words are string literals and must not be written to. No null pointer follows
        // the last word, so the reader has to keep to argc.
        std::vector<char*> argv{const_cast<char*>("test")};
        for (const char* word : words) argv.push_back(const_cast<char*>(word));
        CommonOptions options;
        // Takes nothing, so a word that is no shared option would be reported as unknown if the
        // reading went on past --help.
        auto takeOwn = [](const std::string&, const auto&) -> std::optional<std::string> { return std::nullopt; };
        EXPECT_EQ(parseCommandLine(int(argv.size()), argv.data(), options, takeOwn, "usage: test"), "");
        EXPECT_TRUE(options.help);
    }
    const std::string help = optionsHelp("540 960", "  --own X            a front end's own\n");
    for (const char* option : {"--assets DIR", "--seed N", "--screen W H", "(default: 540 960)", "--replay SCRIPT",
                               "--own X", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_LT(help.find("--own X"), help.find("--help")) << "--help comes last";
}

// A replay script is a regular file of bounded size: a folder, a FIFO or a device is refused with
// the reason, before anything is read (a FIFO would block, /dev/zero would never end).
TEST(CommandLine, AReplayScriptIsReadOnlyFromARegularFileWithinTheCap) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("packitup-scripts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // A lone carriage return ends a line as well: this text holds two commands, which the count at
    // the end of the test expects.
    std::ofstream(folder / "good.replay") << "wait 2\rwait 3\n";
    ASSERT_EQ(::mkfifo((folder / "fifo.replay").c_str(), 0600), 0);
    {
        // The inner block closes the stream, so the last byte is written out before the script is
        // read. Seeking to the cap and writing one byte makes the size the cap plus 1.
        std::ofstream huge(folder / "huge.replay");  // a sparse file just over the cap
        huge.seekp(std::streamoff(kLargestReplayScript));
        huge << '\n';
    }
    struct Case {
        std::string path;
        std::string error;
    } cases[] = {
        {folder.string(), folder.string() + ": a directory, not a regular file"},
        {(folder / "fifo.replay").string(), (folder / "fifo.replay").string() + ": not a regular file (a FIFO)"},
        {"/dev/zero", "/dev/zero: not a regular file (a device)"},
        {(folder / "huge.replay").string(), (folder / "huge.replay").string() + ": larger than 32 MB"},
        {(folder / "none.replay").string(), (folder / "none.replay").string() + ": cannot read: No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(readReplayScript(c.path, error)) << c.path;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    auto script = readReplayScript((folder / "good.replay").string(), error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->commands.size(), 2u);
    std::filesystem::remove_all(folder);
}

// A window of 16384 x 16384 took 5 GB; the most --screen takes is what a GL context is sure to hold.
TEST(CommandLine, TheScreenIsCappedAtWhatAGlContextHolds) {
    // A size that is too large is refused in one of two wordings: 4097 and 16384 get the cap and
    // its reason, while the very long number gets the plain range.
    struct Case {
        const char* width;
        const char* height;
        const char* problem;  // "" when taken
    } cases[] = {
        {"4096", "4096", ""},
        {"1", "4096", ""},
        {"16384", "16384", "--screen takes at most 4096 pixels a side, what a GL context is sure to hold, not '16384'"},
        {"540", "4097", "--screen takes at most 4096 pixels a side, what a GL context is sure to hold, not '4097'"},
        {"99999999999999999999", "960", "--screen takes a width and a height in whole pixels, each from 1 to 4096, not '99999999999999999999'"},
    };
    for (const Case& c : cases) {
        CommonOptions options;
        EXPECT_EQ(take({"--screen", c.width, c.height}, options), std::optional<std::string>(c.problem)) << c.width;
        // An accepted row expects its own width back, 4096 or 1. A refused one expects 0, also
        // where only the height is at fault, as with 540 beside 4097.
        EXPECT_EQ(options.screenWidth, *c.problem ? 0 : std::atoi(c.width));
    }
}

TEST(CommandLine, OptionsTheFrontEndsDoNotShareAreLeftToThem) {
    // nullopt is not a refusal: it leaves the word to the front end's own options, and no message
    // is made here.
    CommonOptions options;
    EXPECT_FALSE(take({"--trace", "out.jsonl"}, options).has_value());
    EXPECT_FALSE(take({"--stats"}, options).has_value());
}

TEST(CommandLine, AWholeCommandLineTakesSharedAndOwnOptionsAndNamesWhatItDoesNotKnow) {
    // The first row puts an own option between two shared ones, so the reading has to go on after
    // either kind. "--loud" is known to neither side and gets the usage line and the hint at
    // --help added to its message.
    struct Case {
        std::vector<const char*> words;  // after the program's name
        std::string problem;             // "" when all is well, else a part of the message
    } cases[] = {
        {{"--seed", "7", "--verbose", "--screen", "540", "960"}, ""},
        {{"--loud"}, "unknown argument '--loud'\nusage: test [--verbose]\n(--help lists the options)"},
        {{"--seed", "x", "--verbose"}, "--seed takes a whole number from 0 to 4294967295, not 'x'"},
        {{"--verbose", "--screen", "540"}, "--screen takes"},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("test")};
        for (const char* word : c.words) argv.push_back(const_cast<char*>(word));
        CommonOptions options;
        bool verbose = false;
        // A front end's own taker answers like takeCommonOption: nullopt for a word it does not
        // know, "" for one it has taken.
        auto takeOwn = [&](const std::string& arg, const auto&) -> std::optional<std::string> {
            if (arg != "--verbose") return std::nullopt;
            verbose = true;
            return "";
        };
        const std::string problem = parseCommandLine(int(argv.size()), argv.data(), options, takeOwn, "usage: test [--verbose]");
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "");
            EXPECT_TRUE(verbose);
            EXPECT_EQ(options.seed, std::optional<uint32_t>(7));
            EXPECT_EQ(options.screenWidth, 540);
        } else {
            // Looks for the expected text anywhere in the message, so a row may give just a part,
            // as "--screen takes" does.
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

}  // namespace
