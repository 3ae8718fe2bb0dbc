// A new game in the same process is a new game: two replays played one after the other through
// one GameApp, with nothing reset in between, give the traces each gives in a process of its own;
// and two engines one after the other share no objects, time, log lines or random numbers.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "PlayedTrace.h"
#include "app/GameApp.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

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

// What one engine ran through: its first object's handle, its time, its log and its numbers.
struct EngineRun {
    engine::ObjectId firstObject;
    engine::Ref<engine::GameObject> kept;  // an object of this engine, read after it is gone
    std::vector<int> numbers;
};

EngineRun runAnEngine() {
    engine::Engine engine(engine::onDiskConfig(PACKITUP_ASSETS, 7));
    EngineRun run;
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_TRUE(engine::Log::thisFrame().empty());
    engine::GameObject& first = engine.scene().createObject("First");
    run.firstObject = first.objectId();
    run.kept = &first;
    for (int i = 0; i < 40; ++i) engine.scene().createObject("Other " + std::to_string(i));
    engine.frame(0.25f);
    engine::Log::line("a line of this engine's frame");
    for (int i = 0; i < 5; ++i) run.numbers.push_back(engine::Random::range(0, 1000000));
    EXPECT_EQ(engine::Time::frameCount(), 1);
    EXPECT_EQ(engine::Time::time(), 0.25);
    EXPECT_EQ(engine::Log::thisFrame(), std::vector<std::string>{"a line of this engine's frame"});
    return run;
}

// Each engine has its own table of objects, its own time, its own frame's log lines and its own
// random numbers: the second starts from nothing of the first, as in a process of its own.
TEST(TwoEnginesTest, ShareNoObjectsTimeLogLinesOrRandomNumbers) {
    const EngineRun first = runAnEngine();
    // Outside any engine: no frame has run, and a line goes to no engine's frame.
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
    engine::Log::line("a line of no engine");
    const EngineRun second = runAnEngine();

    // The second engine's first object has the first engine's first slot, with a handle of its own.
    EXPECT_EQ(second.firstObject.slot, first.firstObject.slot);
    EXPECT_NE(second.firstObject.generation, first.firstObject.generation);
    EXPECT_FALSE(first.kept);
    EXPECT_EQ(second.numbers, first.numbers);
}

}  // namespace
