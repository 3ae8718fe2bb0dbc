// The whole game played through input: every level passed in turn, by touch and by mouse.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PlayerBot.h"
#include "ScenarioSupport.h"

namespace scenario {
namespace {

// Drives the game with replay lines, once by touch and once by mouse, and records the level each
// pass leads to. passLevel carries one level from her talk to the next-level button; the test body
// then waits for the following level before passing that one too. After the touch run, the script
// gathered in played_ goes to the headless runner, whose trace must show the same order of levels.
class LevelCycleTest : public Game, public ::testing::WithParamInterface<PlayerBot::Hand> {
protected:
    // Starts the level whose talk is under way, packs until the next-level screen opens, presses it.
    void passLevel(PlayerBot::Hand hand) {
        // The closing 60 frames give the box's lid its one-second swing before packing begins.
        play("waitfor screen Btn_GameStart(Clone)\nclick Btn_GameStart(Clone)\nwaitfor state select\nwait 60");
        packUntilTheNextLevel(hand);
        // A fatal assertion in a helper leaves only that helper, so without this check Btn_Next
        // would be clicked on an unfinished level.
        if (HasFatalFailure()) return;
        play("click Btn_Next");
    }
    bool screenOpen(const std::string& name) { return gameReplayHooks(engine::Engine::current())->screenOpen(name); }

    // The same game, written out as a replay file, plays the same way in packitup-headless.
    void replayThroughTheHeadlessRunner() {
        auto folder = std::filesystem::temp_directory_path() / ("packitup-cycle-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the runner opens it.
        std::ofstream(folder / "cycle.replay") << played_;
        std::string command = std::string(PACKITUP_HEADLESS) + " --assets " + PACKITUP_ASSETS + " --seed 7 --replay " +
                              (folder / "cycle.replay").string() + " --trace " + (folder / "cycle.jsonl").string() +
                              " > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream trace(folder / "cycle.jsonl");
        std::vector<int> levels;
        for (std::string line; std::getline(trace, line);) {
            engine::JsonError error;
            auto frame = engine::parseJson(line, error);
            ASSERT_TRUE(frame) << error.message;
            int level = int(frame->find("level")->asNumber());
            // Runs of the same level shrink to one entry: frames at 1, 1, 2, 2, 3, 1 give 1, 2, 3,
            // 1, so the return to level 1 still shows.
            if (levels.empty() || levels.back() != level) levels.push_back(level);
        }
        EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 1}));
        std::filesystem::remove_all(folder);
    }
};

TEST_P(LevelCycleTest, LevelsRunOneTwoThreeAndRoundAgain) {
    std::vector<int> levels{game().whichLevel};
    for (int next : {2, 3, 1}) {
        passLevel(GetParam());
        if (HasFatalFailure()) return;
        play("waitfor level " + std::to_string(next) + "\nwaitfor screen Btn_GameStart(Clone)");
        levels.push_back(game().whichLevel);
        EXPECT_EQ(game().nowHowMuchFull, 0.0f);
        EXPECT_EQ(game().moodOfGirgFriend, 0);
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 1}));
    if (GetParam() == PlayerBot::Hand::Touch) replayThroughTheHeadlessRunner();
}

INSTANTIATE_TEST_SUITE_P(ByHand, LevelCycleTest, ::testing::Values(PlayerBot::Hand::Touch, PlayerBot::Hand::Mouse),
                         [](const auto& info) { return info.param == PlayerBot::Hand::Touch ? "Touch" : "Mouse"; });

}  // namespace
}  // namespace scenario
