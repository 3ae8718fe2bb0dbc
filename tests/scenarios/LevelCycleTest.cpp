// The whole game played through input: every level passed in turn, by touch and by mouse.
#include "PlayerBot.h"
#include "ScenarioSupport.h"

namespace scenario {
namespace {

class LevelCycleTest : public Game, public ::testing::WithParamInterface<PlayerBot::Hand> {
protected:
    // Starts the level whose talk is under way, packs until the next-level screen opens, presses it.
    void passLevel(PlayerBot::Hand hand) {
        play("waitfor screen Btn_GameStart(Clone)\nclick Btn_GameStart(Clone)\nwaitfor state select\nwait 60");
        for (int moves = 0; moves < 40 && !screenOpen("Pel_NextLevel(Clone)"); ++moves) {
            std::optional<PackMove> move = PlayerBot::bestMove();
            ASSERT_TRUE(move) << "no piece fits any more at level " << game().whichLevel << ", fill " << game().nowHowMuchFull;
            play(PlayerBot::linesFor(*move, hand));
        }
        ASSERT_TRUE(screenOpen("Pel_NextLevel(Clone)")) << "level " << game().whichLevel << " not passed; fill " << game().nowHowMuchFull << "\n" << (frames_.empty() ? "" : frames_.back());
        play("click Pel_NextLevel(Clone)");
    }
    bool screenOpen(const std::string& name) { return gameReplayHooks().screenOpen(name); }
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
}

INSTANTIATE_TEST_SUITE_P(ByHand, LevelCycleTest, ::testing::Values(PlayerBot::Hand::Touch, PlayerBot::Hand::Mouse),
                         [](const auto& info) { return info.param == PlayerBot::Hand::Touch ? "Touch" : "Mouse"; });

}  // namespace
}  // namespace scenario
