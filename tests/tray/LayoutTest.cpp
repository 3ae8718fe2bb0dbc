// Stocking the tray, emptying it, laying the row out from the pivots, and hiding the chosen piece.
#include "TrayTestSupport.h"

using traytest::near;
using traytest::screenOf;
using traytest::TrayTest;

namespace {

TEST_F(TrayTest, StockingCopiesTheLevelsTemplatesInOrderEachWithItsOwnClass) {
    // A template number that has no template gives no piece; the others keep their order.
    startPlay({{2, Cubeclass::Beach}, {3, Cubeclass::DropUnHappyProp}, {9, Cubeclass::Work}, {3, Cubeclass::BadItem}});

    ASSERT_EQ(tray().cubes().size(), 3u);
    const std::vector<std::pair<std::string, Cubeclass>> expected = {
        {"TextCube_2(Clone)", Cubeclass::Beach},
        {"TextCube_3(Clone)", Cubeclass::DropUnHappyProp},
        {"TextCube_3(Clone)", Cubeclass::BadItem}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(piece(i).name(), expected[i].first) << i;
        EXPECT_EQ(shapeOf(piece(i)).m_CubeClass, expected[i].second) << i;
        EXPECT_EQ(piece(i).transform().parent(), &tray().gameObject()) << i;
    }
    EXPECT_EQ(tray().HaveWhatCube.size(), 4u);
    // The piece chose its model from the class the level gave it.
    EXPECT_EQ(shapeOf(piece(0)).whichKindModel, "Kind/Beach/Model_1");
}

TEST_F(TrayTest, RestockingGoesHomeAndCountsTheOldPiecesUntilTheyAreGone) {
    startPlay();
    tray().transform().setPosition(glm::vec3(-0.4f, 1.2f, 0.9f));
    tray().moveRecod = 0.35f;

    tray().ReStart();
    EXPECT_TRUE(near(tray().transform().position(), SlectCubes::kHomePosition));
    EXPECT_EQ(tray().moveRecod, 0.0f);
    ASSERT_EQ(tray().cubes().size(), 3u);
    // The three old pieces go at the end of the frame: until then they still count.
    const int children = tray().transform().childCount();
    EXPECT_EQ(children, 6);
    EXPECT_FLOAT_EQ(tray().maxMoveNum, 0.22f * float(children));

    frames(2);
    EXPECT_EQ(tray().transform().childCount(), 3);
    EXPECT_FLOAT_EQ(tray().maxMoveNum, 0.2f * 3.0f);
}

// The record of packed template numbers is the box's to empty, with its own two lists.
TEST_F(TrayTest, EmptyingTheTrayDestroysThePiecesAndLeavesEverythingElse) {
    startPlay();
    tray().transform().setPosition(glm::vec3(-0.4f, 1.2f, 0.9f));
    tray().moveRecod = 0.35f;
    BoxRecordAccess::SetCubes(tray()) = {2, 1};
    tray().maxMoveNum = 0.5f;

    tray().ClearChild();
    EXPECT_TRUE(tray().cubes().empty());
    EXPECT_TRUE(near(tray().transform().position(), glm::vec3(-0.4f, 1.2f, 0.9f)));
    EXPECT_EQ(tray().moveRecod, 0.35f);
    EXPECT_EQ(tray().SetCubes(), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(tray().maxMoveNum, 0.5f);
    game().gameState = GameState::Dontoperate;  // as while a level is built: the step leaves the bound alone
    frame();
    EXPECT_EQ(tray().transform().childCount(), 0);
}

TEST_F(TrayTest, ThePivotsLineUpAlongMinusXAtHalfWidthsPlusTheSpace) {
    startPlay();
    // cubeSpace 0.1; footprints 2, 3 and 1 cells long.
    EXPECT_TRUE(near(pivotOf(piece(0)), glm::vec3(0.58f - 0.1f, 1.6f, 0.58f)));
    EXPECT_TRUE(near(pivotOf(piece(1)), pivotOf(piece(0)) - glm::vec3(0.07f * 2 + 0.07f * 3 + 0.1f, 0, 0)));
    EXPECT_TRUE(near(pivotOf(piece(2)), pivotOf(piece(1)) - glm::vec3(0.07f * 3 + 0.07f * 1 + 0.1f, 0, 0)));

    // A second pass moves nothing.
    std::vector<glm::vec3> before;
    for (size_t i = 0; i < 3; ++i) before.push_back(piece(i).transform().position());
    tray().SetCubePos();
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(near(piece(i).transform().position(), before[i])) << i;

    // The row follows the tray's x and height but keeps its depth of 0.58.
    tray().transform().setPosition(glm::vec3(0.2f, 1.0f, 1.5f));
    tray().SetCubePos();
    EXPECT_TRUE(near(pivotOf(piece(0)), glm::vec3(0.2f - 0.1f, 1.0f, 0.58f)));
    EXPECT_TRUE(near(pivotOf(piece(2)), glm::vec3(0.2f - 0.1f - 0.45f - 0.38f, 1.0f, 0.58f)));
}

TEST_F(TrayTest, AfterATapTurnsAPieceTheRowMakesRoomForItsNewFootprint) {
    startPlay();
    std::vector<glm::vec3> before;
    for (size_t i = 0; i < 3; ++i) before.push_back(pivotOf(piece(i)));
    const float d = shapeOf(piece(1)).Length_2 - shapeOf(piece(1)).Length_1;  // the turn swaps them

    // A still tap on the middle piece turns it; the new layout comes with the next dispatch.
    pressAt(screenOf(piece(1)));
    release();
    ASSERT_EQ(shapeOf(piece(1)).HowMonyRadius, 1);
    frame();

    EXPECT_TRUE(near(pivotOf(piece(0)), before[0]));
    EXPECT_TRUE(near(pivotOf(piece(1)), before[1] - glm::vec3(0.07f * d, 0, 0)));
    EXPECT_TRUE(near(pivotOf(piece(2)), before[2] - glm::vec3(0.14f * d, 0, 0)));
}

TEST_F(TrayTest, TheChosenPieceIsHiddenWhileTheBoxHoldsItButTextObjectsKeepTheirSetting) {
    startPlay();
    engine::GameObject& chosen = piece(1);
    auto rendererOf = [&](const char* name) { return chosen.findInHierarchy(name)->getComponent<engine::MeshRenderer>(); };
    // The label starts hidden and the root (named "TextCube_...") shown: neither may change.
    rendererOf("TextLabel")->enabled = false;
    pressAt(screenOf(chosen));
    drag({0, 12});  // picked
    ASSERT_EQ(tray().choiceCube(), &chosen);

    struct Case {
        GameState state;
        bool shown;
    };
    for (const Case c : {Case{GameState::Set, false}, Case{GameState::select, true}, Case{GameState::Set, false}}) {
        game().gameState = c.state;
        tray().SetVisible(Frame::EventData{});
        EXPECT_EQ(rendererOf("Shape")->enabled, c.shown) << engine::enumName(c.state);
        EXPECT_EQ(rendererOf("Body")->enabled, c.shown) << "the prop model, in " << engine::enumName(c.state);
        EXPECT_FALSE(rendererOf("TextLabel")->enabled);
        EXPECT_TRUE(chosen.getComponent<engine::MeshRenderer>()->enabled);
        // An inactive child is not visited.
        EXPECT_TRUE(rendererOf("Stowed")->enabled);
    }

    // Cancelled while hidden: shown again in select, and no longer the chosen piece.
    game().gameState = GameState::select;
    tray().CancelPut();
    EXPECT_TRUE(rendererOf("Shape")->enabled);
    EXPECT_EQ(tray().choiceCube(), nullptr);
    EXPECT_EQ(tray().cubes().at(1).get(), &chosen);
    // With no chosen piece, hiding does nothing.
    game().gameState = GameState::Set;
    tray().SetVisible(Frame::EventData{});
    EXPECT_TRUE(rendererOf("Shape")->enabled);
}

TEST_F(TrayTest, PackingTheChosenPieceTakesItOutOfTheRowAndClosesTheGap) {
    startPlay();
    const glm::vec3 firstSlot = pivotOf(piece(0));
    engine::GameObject& last = piece(2);
    pressAt(screenOf(piece(0)));
    drag({0, 12});
    ASSERT_EQ(tray().choiceCube(), &piece(0));

    Frame::EventSystem::Instance().AddEvent(Frame::Evevt(Frame::EventType::SetSelectCubePos, "SetCubePos"));
    frame();  // the dispatch
    ASSERT_EQ(tray().cubes().size(), 2u);
    EXPECT_EQ(tray().cubes().at(1).get(), &last);
    EXPECT_TRUE(near(pivotOf(piece(0)), firstSlot));
    frame();
    EXPECT_EQ(tray().choiceCube(), nullptr);  // gone with its piece
}

}  // namespace
