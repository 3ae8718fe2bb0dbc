// The piece in hand, played through input: a pick made after the next-level button was pressed.
#include "PlayerBot.h"
#include "ScenarioSupport.h"
#include "pieces/SlectCube.h"
#include "tray/SlectCubes.h"

namespace scenario {
namespace {

class HeldPieceTest : public Game {
protected:
    void startLevel() { play("waitfor screen Btn_GameStart(Clone)\nclick Btn_GameStart(Clone)\nwaitfor state select\nwait 60"); }
    void passLevel(PlayerBot::Hand hand) {
        for (int i = 0; i < 40 && !gameReplayHooks().screenOpen("Pel_NextLevel(Clone)"); ++i) {
            auto move = PlayerBot::bestMove();
            ASSERT_TRUE(move);
            ASSERT_TRUE(bringIntoView(move->trayIndex, verb(hand)));
            play(PlayerBot::linesFor(*move, hand));
        }
        ASSERT_TRUE(gameReplayHooks().screenOpen("Pel_NextLevel(Clone)"));
    }
    static const char* verb(PlayerBot::Hand hand) { return hand == PlayerBot::Hand::Touch ? "touch" : "mouse"; }
    SlectCubes& tray() { return *engine().scene().find("Cubes")->getComponent<SlectCubes>(); }
    // Frames of the trace, from `from` on, in which a piece was held.
    std::vector<long> framesHolding(size_t from) {
        std::vector<long> holding;
        engine::JsonError error;
        for (size_t i = from; i < frames_.size(); ++i)
            if (auto frame = engine::parseJson(frames_[i], error); frame && !frame->find("held")->isNull())
                holding.push_back(long(frame->find("frame")->asNumber()));
        return holding;
    }
    // Names of the tray pieces the latest frame shows hidden.
    std::vector<std::string> hiddenInTheRow() {
        std::vector<std::string> hidden;
        const engine::Json frame = last();
        for (const auto& piece : frame.find("tray")->items())
            if (!piece.find("shown")->asBool()) hidden.push_back(piece.find("name")->asString());
        return hidden;
    }
};

class NextLevelWindowTest : public HeldPieceTest, public ::testing::WithParamInterface<PlayerBot::Hand> {};

// Between the next-level button and the next build (two seconds) the tray can still be worked. A
// piece flicked up then has nowhere to go: letting go gives it up at once, and the next level
// begins with nothing in hand.
TEST_P(NextLevelWindowTest, APiecePickedAfterTheNextLevelButtonIsGivenUpWhenLetGo) {
    const PlayerBot::Hand hand = GetParam();
    startLevel();
    passLevel(hand);
    if (HasFatalFailure()) return;
    ASSERT_GT(tray().cubes().size(), 0u) << "no piece left in the tray to pick";
    play("click Pel_NextLevel(Clone)\nwait 5");
    ASSERT_TRUE(bringIntoView(0, verb(hand)));

    const std::string v = verb(hand);
    play(v + " down @Cubes/0\n" + v + " move @Cubes/0+0,30\n" + (hand == PlayerBot::Hand::Touch ? "touch hold\n" : "wait 1\n"));
    ASSERT_FALSE(last().find("held")->isNull()) << "the flick picked nothing";
    ASSERT_EQ(game().whichLevel, 1);
    play(v + " up @Cubes/0+0,30\nwait 2");
    EXPECT_TRUE(last().find("held")->isNull());
    EXPECT_TRUE(hiddenInTheRow().empty());

    const size_t released = frames_.size();
    play("waitfor level 2\nwaitfor screen Btn_GameStart(Clone)\nclick Btn_GameStart(Clone)\nwaitfor state select\nwait 5");
    EXPECT_EQ(framesHolding(released), std::vector<long>{});
    EXPECT_EQ(game().gameState, GameState::select);
    EXPECT_EQ(last().find("box")->find("filled")->items().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(ByHand, NextLevelWindowTest, ::testing::Values(PlayerBot::Hand::Touch, PlayerBot::Hand::Mouse),
                         [](const auto& info) { return info.param == PlayerBot::Hand::Touch ? "Touch" : "Mouse"; });

}  // namespace
}  // namespace scenario
