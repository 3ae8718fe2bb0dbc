// The piece in hand, played through input: a pick made after the next-level button was pressed,
// a fast diagonal flick across two tray pieces, and a pick the box cannot take.
#include <array>
#include <optional>

#include "PlayerBot.h"
#include "ScenarioSupport.h"
#include "pieces/SlectCube.h"
#include "platform/world/Camera.h"
#include "platform/world/Physics.h"
#include "tray/SlectCubes.h"

namespace scenario {
namespace {

class HeldPieceTest : public Game {
protected:
    void startLevel() { play("waitfor screen Btn_GameStart(Clone)\nclick Btn_GameStart(Clone)\nwaitfor state select\nwait 60"); }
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
    // The tray piece a press at `pixel` lands on, or none.
    engine::GameObject* pieceAt(glm::vec2 pixel) {
        auto hit = engine::Physics::raycast(engine::Camera::main()->screenPointToRay(pixel), SlectCubes::kRayLength, tray().CubeMask);
        return hit ? hit->object->transform().parent() : nullptr;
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
    packUntilTheNextLevel(hand);
    if (HasFatalFailure()) return;
    ASSERT_GT(tray().cubes().size(), 0u) << "no piece left in the tray to pick";
    play("click Btn_Next\nwait 5");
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
    // Where the row has such a seam: a press on one piece, a step up and left still on it (the
    // pick), then a steeper step onto its neighbour, as in the fault's report.
    std::optional<std::array<glm::vec2, 3>> flick;
    for (float x = 100; x < 1000 && !flick; x += 2)
        for (float y = 300; y < 600 && !flick; y += 2) {
            const std::array<glm::vec2, 3> at{glm::vec2(x, y), glm::vec2(x - 15, y + 16), glm::vec2(x - 45, y + 47)};
            engine::GameObject* first = pieceAt(at[0]);
            if (first && pieceAt(at[1]) == first && pieceAt(at[2]) && pieceAt(at[2]) != first) flick = at;
        }
    ASSERT_TRUE(flick) << "no two neighbouring pieces a flick can cross";
    auto point = [](glm::vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    play("mouse down " + point((*flick)[0]) + "\nmouse move " + point((*flick)[1]) + "\nmouse move " + point((*flick)[2]) +
         "\nwait 1");
    ASSERT_FALSE(last().find("held")->isNull());
    engine::GameObject* chosen = tray().choiceCube();
    ASSERT_NE(chosen, nullptr);
    // The piece in hand is the one under the press, the first that was flicked.
    EXPECT_EQ(last().find("held")->find("template")->asString() + "(Clone)", chosen->name());
    EXPECT_EQ(hiddenInTheRow(), std::vector<std::string>{chosen->name()});

    play("mouse move " + point((*flick)[2] + glm::vec2(0, 470)) + "\nmouse up " + point((*flick)[2] + glm::vec2(0, 470)) +
         "\nwait 5");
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
