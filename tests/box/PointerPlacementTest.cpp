// Placing the held piece with the pointer: cell steps from the drag, the bounds, the drop to the
// lowest free floor, the release, and packing into the grid and the record (by pointer and by
// touch alike); the lid on W; nothing at all while input is off or the grid is empty.
#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <tuple>

#include <glm/gtc/quaternion.hpp>

#include "BoxTestSupport.h"
#include "platform/motion/Tween.h"

using boxtest::BoxTest;
using boxtest::CellAt;
using boxtest::near;
using engine::GameObject;

namespace {

// --- cell steps from the drag --------------------------------------------------------------

struct DragCase {
    const char* label;
    const char* piece;
    std::vector<glm::vec2> drags;  // one frame each, button held
    glm::vec2 pivot;               // GirPos afterwards
    glm::vec2 leftOver;            // SliderMove afterwards
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.label; }

class DragTest : public BoxTest, public ::testing::WithParamInterface<DragCase> {};

// The grid has 4 columns and 5 rows; every press starts from the pivot (3, 3).
INSTANTIATE_TEST_SUITE_P(
    Drags, DragTest,
    ::testing::Values(
        DragCase{"NoDragStaysAtTheStartPivot", "TextCube_1", {}, {3, 3}, {0, 0}},
        DragCase{"ExactlySensitivityTakesNoStep", "TextCube_1", {{100, 0}}, {3, 3}, {100, 0}},
        DragCase{"OnePixelMoreStepsAndUsesUpTheDrag", "TextCube_1", {{100, 0}, {1, 0}}, {3, 4}, {0, 0}},
        DragCase{"LeftStepsBackARow", "TextCube_1", {{-50, 0}, {-51, 0}}, {3, 2}, {0, 0}},
        DragCase{"UpStepsOnAColumn", "TextCube_1", {{0, 101}}, {4, 3}, {0, 0}},
        DragCase{"DownExactlySensitivityTakesNoStep", "TextCube_1", {{0, -100}}, {3, 3}, {0, -100}},
        DragCase{"DownStepsBackAColumn", "TextCube_1", {{0, -60}, {0, -41}}, {2, 3}, {0, 0}},
        DragCase{"ReversalDiscardsWhatWasGathered", "TextCube_1", {{60, 0}, {-60, 0}, {-50, 0}}, {3, 2}, {0, 0}},
        DragCase{"ReversalIsPerAxis", "TextCube_1", {{60, 60}, {-10, 50}}, {4, 3}, {-10, 0}},
        DragCase{"AtMostOneStepPerAxisPerFrame", "TextCube_1", {{350, -350}}, {2, 4}, {0, 0}},
        DragCase{"LastRow", "TextCube_1", {{101, 0}, {101, 0}, {101, 0}, {101, 0}}, {3, 5}, {0, 0}},
        DragCase{"FirstColumn", "TextCube_1", {{0, -101}, {0, -101}, {0, -101}}, {1, 3}, {0, 0}},
        // The domino's second cell lies one row below its pivot: it stops the piece at row 2.
        DragCase{"SecondCellStopsAtRowOne", "TextCube_2", {{-101, 0}, {-101, 0}, {-101, 0}}, {3, 2}, {0, 0}},
        // The L reaches one column and one row beyond its pivot: no column step from 3, one row step.
        DragCase{"CellsBeyondThePivotStopItEarly", "TextCube_12", {{0, 101}, {101, 0}, {101, 0}}, {3, 4}, {0, 0}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.label); });

TEST_P(DragTest, TheDragStepsThePivotOneCellAtATimeInsideTheGrid) {
    const DragCase& c = GetParam();
    frame();
    holdPiece(c.piece);
    box().GirPos = glm::vec2(1, 5);  // a press starts again from (3, 3)
    press();
    for (const glm::vec2& d : c.drags) drag(d.x, d.y);

    EXPECT_EQ(box().GirPos, c.pivot);
    EXPECT_EQ(box().SliderMove, c.leftOver);
    EXPECT_TRUE(box().isPut);
    EXPECT_EQ(box().Pos, glm::vec3(c.pivot, 1));
    EXPECT_TRUE(near(held().transform().position(), box().GetPos(box().Pos)));
}

// --- the drop --------------------------------------------------------------------------------

struct DropCase {
    const char* label;
    const char* piece;
    std::vector<CellAt> filled;
    int floor;                   // where the piece settles at the pivot (3, 3); 0: nowhere
    std::vector<CellAt> packed;  // the cells a release there fills
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.label; }

class DropTest : public BoxTest, public ::testing::WithParamInterface<DropCase> {};

// Three floors. The domino covers (3,3) and (3,2); the flat square (3,3) (3,2) (2,3) (2,2); the
// capped tower stands on (3,3) with its cap one floor up over (3,2).
INSTANTIATE_TEST_SUITE_P(
    Drops, DropTest,
    ::testing::Values(
        DropCase{"EmptyFloor", "TextCube_1", {}, 1, {{3, 3, 1}}},
        DropCase{"FlatPieceOverATwoHighStack", "TextCube_4", {{3, 2, 1}, {3, 2, 2}}, 3,
                 {{3, 3, 3}, {3, 2, 3}, {2, 3, 3}, {2, 2, 3}}},
        DropCase{"SlidesUnderAnOverhang", "TextCube_1", {{3, 3, 2}}, 1, {{3, 3, 1}}},
        DropCase{"FallsIntoAGap", "TextCube_1", {{3, 3, 1}, {3, 3, 3}}, 2, {{3, 3, 2}}},
        // Lifted by its second cell, the domino finds its first cell blocked one floor up.
        DropCase{"EveryCellIsCheckedAgainOneFloorUp", "TextCube_2", {{3, 2, 1}, {3, 3, 2}}, 3, {{3, 3, 3}, {3, 2, 3}}},
        DropCase{"CapReachesOverAFilledCell", "TextCube_5", {{3, 2, 1}}, 1, {{3, 3, 1}, {3, 3, 2}, {3, 2, 2}}},
        DropCase{"CapRisesOverAStackUnderIt", "TextCube_5", {{3, 2, 2}}, 2, {{3, 3, 2}, {3, 3, 3}, {3, 2, 3}}},
        DropCase{"NoFreeFloorLeft", "TextCube_1", {{3, 3, 1}, {3, 3, 2}, {3, 3, 3}}, 0, {}},
        DropCase{"CapHasNoRoomAboveTheStack", "TextCube_5", {{3, 3, 1}, {3, 3, 2}}, 0, {}},
        DropCase{"TooTallForTheBox", "TextCube_7", {}, 0, {}}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.label); });

std::vector<glm::ivec3> sortedCells(std::vector<CellAt> cells) {
    std::vector<glm::ivec3> out;
    for (const CellAt& c : cells) out.emplace_back(c.column, c.row, c.floor);
    // Grid order: floor, then column, then row.
    std::sort(out.begin(), out.end(), [](const glm::ivec3& a, const glm::ivec3& b) {
        return std::tie(a.z, a.x, a.y) < std::tie(b.z, b.x, b.y);
    });
    return out;
}

TEST_P(DropTest, ThePieceSettlesOnTheLowestFloorWhereAllItsCellsAreFree) {
    const DropCase& c = GetParam();
    frame();
    fill(c.filled);
    holdPiece(c.piece);
    press();
    EXPECT_EQ(box().isPut, c.floor > 0);
    if (c.floor > 0) {
        EXPECT_EQ(box().Pos, glm::vec3(3, 3, c.floor));
        EXPECT_TRUE(near(held().transform().position(), box().GetPos(box().Pos)));
    }

    release();
    std::vector<CellAt> after = c.filled;
    after.insert(after.end(), c.packed.begin(), c.packed.end());
    EXPECT_EQ(filledCells(), sortedCells(after));
    if (c.floor > 0) {
        EXPECT_EQ(dispatch(), (std::vector<std::string>{"SetCubeReact", "SetCubePos"}));
        EXPECT_FALSE(box().m_cube);
    } else {
        // Only a request to cancel: the flow controller withdraws the piece.
        EXPECT_EQ(dispatch(), std::vector<std::string>{"CanclePut"});
        EXPECT_TRUE(box().m_CurCube);
        EXPECT_TRUE(box().setCube().empty());
    }
}

TEST_F(BoxTest, AReleaseWithNothingInHandDoesNothing) {
    frame();
    press();
    drag(200, 200);
    release();
    EXPECT_TRUE(dispatch().empty());
    EXPECT_TRUE(filledCells().empty());
}

// --- packing ---------------------------------------------------------------------------------

class CommitTest : public BoxTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Picks the L piece with one quarter turn, moves it one row on and one column back, lets go.
    void packTheL() {
        holdPiece("TextCube_12", 1, "Test/Work/Model_1");
        if (std::string(GetParam()) == "Pointer") {
            press();
            drag(101, 0);
            drag(0, -101);
            release();
        } else {
            touchDown();
            touchMove(101, 0);
            touchMove(0, -101);
            touchUp();
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Inputs, CommitTest, ::testing::Values("Pointer", "Touch"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_P(CommitTest, ThePackedPieceFillsItsCellsAndJoinsTheRecord) {
    frame();
    // One piece packed before, so that the record grows rather than starts.
    GameObject& earlier = scene().createObject("TextCube_1(Clone)", &box().gameObject());
    BoxRecordAccess::setCube(box()) = {&earlier};
    BoxRecordAccess::whichCubePos(box()) = {{glm::vec3(2, 3, 4)}};
    BoxRecordAccess::SetCubes(tray()) = {1};

    packTheL();
    // The turned L covers its pivot, the next row and the column before: pivot (2, 4).
    EXPECT_EQ(filledCells(), (std::vector<glm::ivec3>{{1, 4, 1}, {2, 4, 1}, {2, 5, 1}}));
    ASSERT_EQ(box().setCube().size(), 2u);
    ASSERT_EQ(box().whichCubePos().size(), 2u);
    ASSERT_EQ(tray().SetCubes().size(), 2u);
    EXPECT_TRUE(box().setCube()[0] == engine::Ref<GameObject>(&earlier));
    EXPECT_EQ(tray().SetCubes()[1], 12);
    // (floor, column, row), zero-based, in the order of the piece's offsets.
    EXPECT_EQ(box().whichCubePos()[1], (std::vector<glm::vec3>{{0, 1, 3}, {0, 1, 4}, {0, 0, 3}}));

    const std::vector<std::string> events = dispatch();
    EXPECT_EQ(events, (std::vector<std::string>{"SetCubeReact", "SetCubePos"}));
    ASSERT_EQ(lastDispatch().size(), 2u);
    EXPECT_EQ(lastDispatch()[0].data.CubeClass, Cubeclass::Work);

    // The piece stays in the box, where the record says; the box lets go of it.
    GameObject& piece = *box().setCube()[1];
    EXPECT_EQ(piece.name(), "TextCube_12(Clone)");
    EXPECT_EQ(piece.transform().parent(), &box().gameObject());
    EXPECT_EQ(box().Pos, glm::vec3(2, 4, 1));
    EXPECT_TRUE(near(piece.transform().position(), box().GetPos(glm::vec3(2, 4, 1))));
    EXPECT_FALSE(box().m_cube);
    EXPECT_FALSE(box().m_CurCube);
    EXPECT_FALSE(box().isPut);
    EXPECT_EQ(box().GirPos, glm::vec2(3, 3));
    EXPECT_EQ(box().SliderMove, glm::vec2(0, 0));
    for (size_t k = 0; k < box().Planes.size(); ++k) EXPECT_TRUE(parked(k)) << k;

    // The piece and its direct children go on the packed layer; deeper parts keep theirs.
    EXPECT_EQ(piece.layer(), Box::kPackedLayer);
    ASSERT_EQ(piece.transform().childCount(), 2);  // its own part and the loaded model
    for (int i = 0; i < piece.transform().childCount(); ++i)
        EXPECT_EQ(piece.transform().child(i)->layer(), Box::kPackedLayer) << piece.transform().child(i)->name();
    EXPECT_EQ(piece.findInHierarchy("Inner")->layer(), 7);

    // A short shake of the scale, which ends where it began.
    const glm::vec3 scale = piece.transform().localScale();
    auto& tweens = engine().service<engine::Tweens>();
    EXPECT_EQ(tweens.runningOn(piece), 1);
    float widest = 0;
    for (int i = 0; i < 8; ++i) {  // 8 / 60 s, short of the 0.15 s
        frame();
        widest = std::max(widest, glm::length(piece.transform().localScale() - scale));
    }
    EXPECT_GT(widest, 0.0f);
    EXPECT_LE(widest, 0.2f * std::sqrt(3.0f) + 1e-4f);
    EXPECT_EQ(tweens.runningOn(piece), 1);
    frames(2);  // past 0.15 s
    EXPECT_EQ(tweens.runningOn(piece), 0);
    EXPECT_TRUE(near(piece.transform().localScale(), scale, 1e-6f));

    // The fill ratio follows at the box's next step.
    EXPECT_EQ(GameManager::Istance().nowHowMuchFull, 3.0f / 60.0f);
}

struct RecordCase {
    const char* label;
    const char* piece;
    enum { Tray, NoTray, TrayWithoutRecord } scene;
    std::optional<int32_t> recorded;  // the template number that joins the record, if any
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.label; }

class RecordTest : public BoxTest, public ::testing::WithParamInterface<RecordCase> {};

INSTANTIATE_TEST_SUITE_P(
    Records, RecordTest,
    ::testing::Values(RecordCase{"OneDigitNumber", "TextCube_1", RecordCase::Tray, 1},
                      RecordCase{"TwoDigitNumber", "TextCube_12", RecordCase::Tray, 12},
                      RecordCase{"NameWithoutANumber", "Crate", RecordCase::Tray, std::nullopt},
                      RecordCase{"NoTray", "TextCube_1", RecordCase::NoTray, std::nullopt},
                      RecordCase{"TrayWithoutARecord", "TextCube_1", RecordCase::TrayWithoutRecord, std::nullopt}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.label); });

TEST_P(RecordTest, APieceTheTrayCouldNotGiveBackIsPackedButNotRecorded) {
    const RecordCase& c = GetParam();
    frame();
    TrayRecord* record = &tray();
    if (c.scene != RecordCase::Tray) {
        scene().find("Cubes")->setActive(false);
        record = nullptr;
    }
    if (c.scene == RecordCase::TrayWithoutRecord) scene().createObject("Cubes");

    holdPiece(c.piece);
    press();
    release();

    EXPECT_EQ(filledCells().size(), c.piece == std::string("TextCube_12") ? 3u : 1u);
    EXPECT_EQ(dispatch(), (std::vector<std::string>{"SetCubeReact", "SetCubePos"}));
    // The three lists stay parallel: the piece joins all of them or none.
    const size_t entries = c.recorded ? 1u : 0u;
    EXPECT_EQ(box().setCube().size(), entries);
    EXPECT_EQ(box().whichCubePos().size(), entries);
    if (record) {
        EXPECT_EQ(record->SetCubes().size(), entries);
        if (c.recorded) {
            EXPECT_EQ(record->SetCubes()[0], *c.recorded);
        }
    }
}

TEST(TemplateNumber, OnlyAWellFormedCopyNameGivesANumber) {
    struct Case {
        const char* name;
        std::optional<int32_t> number;
    };
    const Case cases[] = {
        {"TextCube_3(Clone)", 3},          {"TextCube_12(Clone)", 12},     {"TextCube_07(Clone)", 7},
        {"TextCube_0(Clone)", 0},          {"TextCube_99(Clone)", 99},     {"TextCube_(Clone)", std::nullopt},
        {"TextCube_x(Clone)", std::nullopt}, {"TextCube_1x(Clone)", std::nullopt},
        {"TextCube_123(Clone)", std::nullopt}, {"TextCube_3(Clone)(Clone)", std::nullopt},
        {"TextCube_3", std::nullopt},      {"TextCube_3(Clown)", std::nullopt}, {"textcube_3(Clone)", std::nullopt},
        {"Crate(Clone)", std::nullopt},    {"", std::nullopt},             {"TextCube_-1(Clone)", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Box::TemplateNumberFromName(c.name), c.number) << '"' << c.name << '"';
}

// --- a spot found for one piece is no spot for the next ---------------------------------------

class HandOverTest : public BoxTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(CancelledFirst, HandOverTest, ::testing::Bool());

TEST_P(HandOverTest, AReleaseRightAfterANewPieceArrivesNeverPacksItAtTheOldSpot) {
    frame();
    holdPiece("TextCube_1");
    press();
    drag(101, 0);
    ASSERT_TRUE(box().isPut);  // (3, 4) was fine for the single cell

    if (GetParam()) {
        box().CancelPut();
        EXPECT_FALSE(box().isPut);
    }
    // The square would fit at (3, 4) as well, but nothing has measured it there.
    holdPiece("TextCube_4");
    EXPECT_FALSE(box().isPut);
    release();

    EXPECT_EQ(dispatch(), std::vector<std::string>{"CanclePut"});
    EXPECT_TRUE(filledCells().empty());
    EXPECT_TRUE(box().setCube().empty());
    EXPECT_TRUE(tray().SetCubes().empty());
}

// --- the emptied grid ------------------------------------------------------------------------

// Between the next-level button and the next build the grid is empty: the piece in hand is not
// moved and no cell is touched, and letting go of it gives it up, by the pointer as by the finger.
TEST_F(BoxTest, WithTheGridEmptiedThePieceStaysWhereItWasAndLettingGoGivesItUp) {
    for (const bool byFinger : {false, true}) {
        SCOPED_TRACE(byFinger ? "finger" : "pointer");
        box().Init();
        frame();
        holdPiece("TextCube_4");
        press();
        drag(101, 0);
        release();
        ASSERT_EQ(dispatch(), (std::vector<std::string>{"SetCubeReact", "SetCubePos"}));
        holdPiece("TextCube_4");
        const glm::vec3 piece = held().transform().position();
        const glm::vec3 guide = box().Planes[0]->transform().position();

        box().EmptyGrid();  // the next-level button
        if (byFinger) {
            touchDown();
            touchMove(0, 150);
            touchMove(-300, 0);
            EXPECT_TRUE(dispatch().empty());
            touchUp();
        } else {
            press();
            drag(150, -150);
            drag(-300, 0);
            EXPECT_TRUE(dispatch().empty());
            release();
        }

        EXPECT_EQ(dispatch(), std::vector<std::string>{"CanclePut"});
        EXPECT_TRUE(near(held().transform().position(), piece));
        EXPECT_TRUE(near(box().Planes[0]->transform().position(), guide));
        EXPECT_FALSE(box().isPut);
        EXPECT_TRUE(box().m_Box().empty());
        EXPECT_EQ(GameManager::Istance().nowHowMuchFull, 0.0f);
    }
}

// --- input off, and the lid ---------------------------------------------------------------------

TEST_F(BoxTest, WhileInputIsOffTheBoxNeitherPlacesNorPublishesNorTurnsTheLid) {
    frame();
    fill({{1, 1, 1}});
    holdPiece("TextCube_1");
    const glm::vec3 start = held().transform().position();
    GameObject& lid = *box().lid;
    const glm::quat lidTurn = lid.transform().rotation();
    GameManager& game = GameManager::Istance();
    game.gameState = GameState::Dontoperate;
    game.nowHowMuchFull = 0.5f;
    box().GirPos = glm::vec2(1, 5);

    input().keyDown(engine::Key::W);
    press();
    drag(150, 150);
    release();

    EXPECT_TRUE(dispatch().empty());
    EXPECT_TRUE(near(held().transform().position(), start));
    EXPECT_EQ(box().GirPos, glm::vec2(1, 5));
    EXPECT_EQ(game.nowHowMuchFull, 0.5f);
    EXPECT_EQ(lid.transform().rotation(), lidTurn);
    EXPECT_TRUE(filledCells() == std::vector<glm::ivec3>{glm::ivec3(1, 1, 1)});
}

TEST_F(BoxTest, HoldingWTurnsTheLidATenthOfADegreeASixtiethOfASecondAboutTheHinge) {
    frame();
    GameObject& lid = *box().lid;
    const glm::vec3 hinge = box().textCube->transform().position();
    const glm::quat before = lid.transform().rotation();
    const float reach = glm::length(lid.transform().position() - hinge);
    const glm::vec3 startPos = lid.transform().position();

    input().keyDown(engine::Key::W);
    // Long and short frames: the turn follows the time held, 15 + 0.6 + 6 sixtieths of a second.
    frame(0.25f);
    frame(0.01f);
    frame(0.1f);
    input().keyUp(engine::Key::W);
    frames(3);

    // The turn made, as an angle about an axis (read with atan2, which stays exact for small turns).
    const glm::quat turn = lid.transform().rotation() * glm::inverse(before);
    glm::vec3 axis(turn.x, turn.y, turn.z);
    const float w = turn.w < 0 ? -turn.w : turn.w;
    if (turn.w < 0) axis = -axis;
    EXPECT_NEAR(glm::degrees(2.0f * std::atan2(glm::length(axis), w)), 2.16f, 0.005f);
    EXPECT_TRUE(near(glm::normalize(axis), glm::vec3(-1, 0, 0), 1e-3f));
    EXPECT_NEAR(glm::length(lid.transform().position() - hinge), reach, 1e-5f);
    EXPECT_GT(glm::length(lid.transform().position() - startPos), 1e-4f);
}

}  // namespace
