// The piece in hand, played through input: a pick made after the next-level button was pressed,
// a fast diagonal flick across two tray pieces, and a pick the box cannot take.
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

// A flick up and to the left crosses from one tray piece onto its neighbour within two frames.
// The box takes the first piece only at the dispatch after the state's refresh, so the state
// still reads select in the second frame; the neighbour must not be picked on top of the first.
TEST_F(HeldPieceTest, AFastDiagonalFlickPicksOnePieceAndLeavesNoneHidden) {
    startLevel();
    const std::vector<engine::Ref<engine::GameObject>> row = tray().cubes();
    play("mouse down 356 385\nmouse move 341 401\nmouse move 311 432\nwait 1");
    ASSERT_FALSE(last().find("held")->isNull());
    engine::GameObject* chosen = tray().choiceCube();
    ASSERT_NE(chosen, nullptr);
    // The piece in hand is the one under the press, the first that was flicked.
    EXPECT_EQ(last().find("held")->find("template")->asString() + "(Clone)", chosen->name());
    EXPECT_EQ(hiddenInTheRow(), std::vector<std::string>{chosen->name()});

    play("mouse move 296 900\nmouse up 296 900\nwait 5");
    EXPECT_TRUE(last().find("held")->isNull());
    EXPECT_TRUE(hiddenInTheRow().empty()) << frames_.back();
    // The piece under the press was packed or came back; every other piece is still in the row.
    size_t stillThere = 0;
    for (const auto& piece : row)
        if (piece) ++stillThere;
    EXPECT_GE(stillThere, row.size() - 1);
    EXPECT_EQ(tray().cubes().size(), stillThere);
}

// A tray piece naming a box-piece template the scene does not have picks nothing: the box holds
// nothing and the tray shows the piece again and lets the player pick another.
TEST_F(HeldPieceTest, APickTheBoxCannotTakeLeavesTheTrayFreeToPickAgain) {
    startLevel();
    ASSERT_TRUE(bringIntoView(0, "mouse"));
    tray().cubes()[0]->getComponent<SlectCube>()->whichCube = 99;
    play("mouse down @Cubes/0\nmouse move @Cubes/0+0,30\nwait 2\nmouse up @Cubes/0+0,30\nwait 2");
    EXPECT_TRUE(last().find("held")->isNull());
    EXPECT_TRUE(hiddenInTheRow().empty());
    EXPECT_EQ(tray().choiceCube(), nullptr);

    ASSERT_TRUE(bringIntoView(1, "mouse"));
    play("mouse down @Cubes/1\nmouse move @Cubes/1+0,30\nwait 2");
    EXPECT_FALSE(last().find("held")->isNull());
}

}  // namespace
}  // namespace scenario
