// A new game in the same process is a new game: two replays played one after the other through
// one GameApp, with nothing reset in between, give the traces each gives in a process of its own.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "PlayedTrace.h"
#include "app/GameApp.h"

namespace {

namespace fs = std::filesystem;

// The first passes level 1 and leaves level 2 under way, with her mood, the screens, the listeners
// and the timers of a game well on; the second starts from the talk and holds a piece.
const fs::path kFirst = fs::path(PACKITUP_GOLDEN) / "scenarios" / "Mood-LevelEndTest.AtTheLevelsEndSheClapsSulksOrDoesNothing-Even.replay";
const fs::path kSecond = fs::path(PACKITUP_DOCS) / "replays" / "held-piece.replay";

std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class TwoGamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("packitup-two-games-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The trace of `replay` played by packitup-headless, alone in its process.
    std::vector<std::string> traceInItsOwnProcess(const fs::path& replay) {
        const fs::path trace = folder_ / (replay.stem().string() + ".jsonl");
        const std::string command = std::string(PACKITUP_HEADLESS) + " --assets " + PACKITUP_ASSETS +
                                    " --seed 7 --screen 1080 1920 --replay " + replay.string() + " --trace " +
                                    trace.string() + " > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return linesOf(trace);
    }

    fs::path folder_;
};

// Traces this long are compared line by line, so a failure names the first frame that differs.
void expectSameTrace(const std::vector<std::string>& actual, const std::vector<std::string>& expected, const char* game) {
    ASSERT_FALSE(expected.empty());
    for (size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << game << ", frame " << i + 1;
    EXPECT_EQ(actual.size(), expected.size()) << game;
}

TEST_F(TwoGamesTest, TheSecondGamePlaysAsIfItWereTheFirst) {
    const auto first = traceInItsOwnProcess(kFirst);
    const auto second = traceInItsOwnProcess(kSecond);
    // Each as the next game of one app, made as packitup-headless makes its game.
    GameApp app;
    expectSameTrace(playedTrace(app, kFirst), first, "the first game");
    ASSERT_NE(first.back().find("\"level\":2"), std::string::npos) << "the first game no longer reaches level 2";
    expectSameTrace(playedTrace(app, kSecond), second, "the second game");
}

}  // namespace
