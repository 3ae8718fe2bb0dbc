// The options both front ends read: a bad value is refused with a message, never half taken.
#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

namespace {

// Runs takeCommonOption over `words` (the option first) like a front end's loop does.
std::optional<std::string> take(std::vector<const char*> words, CommonOptions& options) {
    size_t next = 1;
    auto value = [&]() -> const char* { return next < words.size() ? words[next++] : nullptr; };
    return takeCommonOption(words[0], value, options);
}

TEST(CommandLine, TheScreenSizeTakesTwoWholePixelCounts) {
    CommonOptions options;
    ASSERT_EQ(take({"--screen", "1080", "1920"}, options), std::optional<std::string>(""));
    EXPECT_EQ(options.screenWidth, 1080);
    EXPECT_EQ(options.screenHeight, 1920);

    for (std::vector<const char*> words : {std::vector<const char*>{"--screen", "540"},
                                           {"--screen"},
                                           {"--screen", "0", "960"},
                                           {"--screen", "540.5", "960"},
                                           {"--screen", "540", "tall"},
                                           {"--screen", "540", "99999"}}) {
        CommonOptions refused;
        auto message = take(words, refused);
        ASSERT_TRUE(message.has_value());
        EXPECT_NE(message->find("--screen takes"), std::string::npos) << *message;
        EXPECT_EQ(refused.screenWidth, 0) << "a refused size leaves the default";
        EXPECT_EQ(refused.screenHeight, 0);
    }
}

TEST(CommandLine, OptionsTheFrontEndsDoNotShareAreLeftToThem) {
    CommonOptions options;
    EXPECT_FALSE(take({"--trace", "out.jsonl"}, options).has_value());
    EXPECT_FALSE(take({"--stats"}, options).has_value());
}

TEST(CommandLine, AWholeCommandLineTakesSharedAndOwnOptionsAndNamesWhatItDoesNotKnow) {
    struct Case {
        std::vector<const char*> words;  // after the program's name
        std::string problem;             // "" when all is well, else a part of the message
    } cases[] = {
        {{"--seed", "7", "--verbose", "--screen", "540", "960"}, ""},
        {{"--loud"}, "unknown argument --loud\nusage: test [--verbose]"},
        {{"--seed", "x", "--verbose"}, "--seed takes a number"},
        {{"--verbose", "--screen", "540"}, "--screen takes"},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("test")};
        for (const char* word : c.words) argv.push_back(const_cast<char*>(word));
        CommonOptions options;
        bool verbose = false;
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
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

}  // namespace
