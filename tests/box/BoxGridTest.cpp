// The box grid: building it for a level, the cell <-> world mapping, stack heights, the fill
// ratio, and handing over and withdrawing the held piece.
#include <cmath>
#include <ostream>

#include "BoxTestSupport.h"
#include "pieces/Model.h"

using boxtest::BoxTest;
using boxtest::CellAt;
using boxtest::near;
using engine::GameObject;

namespace {

// --- building the box ----------------------------------------------------------------------

TEST_F(BoxTest, BeforeItsFirstFrameTheBoxHasTheDefaultSizesAndTheLevelsAfter) {
    EXPECT_EQ(box().floorNum, 4);
    EXPECT_EQ(box().columnNum, 4);
    EXPECT_EQ(box().rowNum, 9);
    EXPECT_EQ(box().sensitivity, 100.0f);
    EXPECT_TRUE(box().m_Box().empty());

    frame();  // Init on the first frame
    EXPECT_EQ(box().floorNum, 3);
    EXPECT_EQ(box().columnNum, 4);
    EXPECT_EQ(box().rowNum, 5);
}

TEST_F(BoxTest, InitBuildsTheCurrentLevelsBoxFromScratch) {
    frame();
    GameObject& self = box().gameObject();
    // Leftovers of an earlier level: two packed pieces, their record, a dirty grid, a moved pivot.
    scene().createObject("PackedA", &self);
    scene().createObject("PackedB", &self);
    BoxRecordAccess::setCube(box()) = {&scene().createObject("Stray")};
    BoxRecordAccess::whichCubePos(box()) = {{glm::vec3(0, 0, 0)}};
    BoxRecordAccess::SetCubes(tray()) = {4};
    fill({{1, 1, 1}, {4, 5, 3}});
    box().GirPos = glm::vec2(1, 5);
    std::vector<engine::Ref<GameObject>> firstPool = box().Planes;
    // What Init leaves alone.
    box().isPut = true;
    box().Pos = glm::vec3(2, 2, 2);
    box().SliderMove = glm::vec2(7, -7);

    GameManager::Istance().whichLevel = 2;
    box().Init();
    frame();  // destructions take effect

    ASSERT_EQ(box().m_Box().size(), 4u);
    for (const auto& floor : box().m_Box()) {
        ASSERT_EQ(floor.size(), 4u);
        for (const auto& column : floor) EXPECT_EQ(column, std::vector<int32_t>(9, 0));
    }
    EXPECT_EQ(box().rowNum, 9);
    EXPECT_TRUE(box().setCube().empty());
    EXPECT_TRUE(box().whichCubePos().empty());
    EXPECT_TRUE(tray().SetCubes().empty());  // the third list of the record goes with them
    EXPECT_EQ(box().GirPos, glm::vec2(3, 3));

    // Only the three fixed parts stay.
    ASSERT_EQ(self.transform().childCount(), 3);
    EXPECT_EQ(self.transform().child(0)->name(), "Guides");
    EXPECT_EQ(self.transform().child(1)->name(), "Walls");
    EXPECT_EQ(self.transform().child(2)->name(), "Origin");

    // The level's origin, from the camera's table.
    EXPECT_TRUE(near(self.transform().child(2)->transform().localPosition(), glm::vec3(1.2f, 0.25f, -0.5f)));

    // A new pool of ten parked planes under the first child; the old pool is gone.
    ASSERT_EQ(box().Planes.size(), 10u);
    for (size_t k = 0; k < box().Planes.size(); ++k) {
        ASSERT_TRUE(box().Planes[k]) << k;
        EXPECT_EQ(box().Planes[k]->transform().parent(), self.transform().child(0));
        EXPECT_TRUE(parked(k)) << k;
        for (size_t j = 0; j < k; ++j) EXPECT_FALSE(box().Planes[j] == box().Planes[k]);
    }
    EXPECT_EQ(self.transform().child(0)->transform().childCount(), 10);
    for (const auto& old : firstPool) EXPECT_FALSE(old);

    EXPECT_TRUE(box().isPut);
    EXPECT_EQ(box().Pos, glm::vec3(2, 2, 2));
    EXPECT_EQ(box().SliderMove, glm::vec2(7, -7));
}

struct BadLevelCase {
    const char* label;
    int32_t whichLevel;
    Level level;  // put at the level's entry when whichLevel names one
    bool gridBuilt;
};

void PrintTo(const BadLevelCase& c, std::ostream* os) { *os << c.label; }

class BadLevelTest : public BoxTest, public ::testing::WithParamInterface<BadLevelCase> {};

TEST_P(BadLevelTest, ALevelThatMakesNoGridLeavesTheBoxEmptyAndInert) {
    const BadLevelCase& c = GetParam();
    GameManager& game = GameManager::Istance();
    game.whichLevel = c.whichLevel;
    if (c.whichLevel >= 1 && size_t(c.whichLevel) <= game.levels.size()) game.levels[size_t(c.whichLevel - 1)] = c.level;

    frame();  // Init
    EXPECT_EQ(box().gridReady(), c.gridBuilt);
    if (c.gridBuilt) {
        // Without a level for the number the box keeps the sizes it had.
        EXPECT_EQ(box().m_Box().size() * box().m_Box()[0].size() * box().m_Box()[0][0].size(), 4u * 4u * 9u);
    } else {
        EXPECT_TRUE(box().m_Box().empty());
    }

    holdPiece("TextCube_4");
    press();
    drag(-150, 150);
    drag(-150, 150);
    release();
    EXPECT_EQ(GameManager::Istance().nowHowMuchFull, c.gridBuilt ? 4.0f / 144.0f : 0.0f);
    // Without a grid there is no valid spot: letting go gives the piece up.
    const std::vector<std::string> packed{"SetCubeReact", "SetCubePos"};
    EXPECT_EQ(dispatch(), c.gridBuilt ? packed : std::vector<std::string>{"CanclePut"});
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BadLevelTest,
    ::testing::Values(BadLevelCase{"NoSuchLevelNumber", 7, Level(), true}, BadLevelCase{"LevelZero", 0, Level(), true},
                      BadLevelCase{"BlankLevel", 1, Level(), false},
                      BadLevelCase{"NoRows", 1, boxtest::sizedLevel(3, 4, 0), false},
                      BadLevelCase{"NegativeFloors", 1, boxtest::sizedLevel(-2, 4, 5), false},
                      BadLevelCase{"Enormous", 1, boxtest::sizedLevel(3, 4, 2000000000), false}),
    [](const ::testing::TestParamInfo<BadLevelCase>& info) { return std::string(info.param.label); });

TEST_F(BoxTest, ClearTakesEveryChildAfterTheFirstThree) {
    frame();
    GameObject& self = box().gameObject();
    GameObject& packed = scene().createObject("Packed", &self);
    scene().createObject("Part", &packed);
    scene().createObject("Packed2", &self);
    box().Clear();
    frame();
    ASSERT_EQ(self.transform().childCount(), 3);
    EXPECT_EQ(self.transform().child(2)->name(), "Origin");
}

// --- cells and the world -------------------------------------------------------------------

class MappingTest : public BoxTest, public ::testing::WithParamInterface<float> {};

TEST_P(MappingTest, EveryPointOfACellMapsBackToThatCell) {
    frame();
    box().unitLength = GetParam();
    const float u = box().unitLength;
    const glm::vec3 origin = box().position->transform().position();

    // The first cell's centre is half a cell in from the origin corner: rows along -x, floors up, columns along -z.
    EXPECT_TRUE(near(box().GetPos(glm::vec3(1, 1, 1)), origin + glm::vec3(-u / 2, u / 2, -u / 2)));
    EXPECT_TRUE(near(box().GetPos(glm::vec3(2, 1, 1)) - box().GetPos(glm::vec3(1, 1, 1)), glm::vec3(0, 0, -u)));
    EXPECT_TRUE(near(box().GetPos(glm::vec3(1, 2, 1)) - box().GetPos(glm::vec3(1, 1, 1)), glm::vec3(-u, 0, 0)));
    EXPECT_TRUE(near(box().GetPos(glm::vec3(1, 1, 2)) - box().GetPos(glm::vec3(1, 1, 1)), glm::vec3(0, u, 0)));

    for (int f = 1; f <= box().floorNum; ++f)
        for (int c = 1; c <= box().columnNum; ++c)
            for (int r = 1; r <= box().rowNum; ++r) {
                const glm::vec3 cell{float(c), float(r), float(f)};
                const glm::vec3 centre = box().GetPos(cell);
                EXPECT_EQ(box().GetColumn_row_floor(centre), cell) << c << "," << r << "," << f;
                // Anywhere well inside the cell, not only its centre.
                for (const glm::vec3 shift : {glm::vec3(0.4f, 0.4f, 0.4f), glm::vec3(-0.4f, -0.4f, -0.4f),
                                              glm::vec3(0.4f, -0.4f, -0.3f)})
                    EXPECT_EQ(box().GetColumn_row_floor(centre + shift * u), cell) << c << "," << r << "," << f;
            }
}

INSTANTIATE_TEST_SUITE_P(UnitLengths, MappingTest, ::testing::Values(0.15f, 0.25f, 1.0f));

struct StackCase {
    const char* label;
    std::vector<int> filledFloors;  // of the stack at column 2, row 4
    int32_t top;
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.label; }

class JudgeFloorTest : public BoxTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(JudgeFloorTest, TheTopMostFilledCellCountsWhateverLiesBeneath) {
    frame();
    for (int f : GetParam().filledFloors) fill({{2, 4, f}});
    // A neighbouring stack, full to the top, must not leak into the one asked about.
    fill({{2, 3, 1}, {2, 3, 2}, {2, 3, 3}, {3, 4, 1}, {3, 4, 2}, {3, 4, 3}});
    EXPECT_EQ(box().JudgeFloor(glm::vec2(2, 4)), GetParam().top);
    // Coordinates are truncated.
    EXPECT_EQ(box().JudgeFloor(glm::vec2(2.7f, 4.9f)), GetParam().top);
}

INSTANTIATE_TEST_SUITE_P(Stacks, JudgeFloorTest,
                         ::testing::Values(StackCase{"Empty", {}, 0}, StackCase{"Ground", {1}, 1},
                                           StackCase{"TwoHigh", {1, 2}, 2}, StackCase{"GapInTheMiddle", {1, 3}, 3},
                                           StackCase{"OnlyTheTop", {3}, 3}, StackCase{"Full", {1, 2, 3}, 3}),
                         [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.label); });

TEST_F(BoxTest, JudgeFloorOutsideTheGridOrWithoutAGridIsZero) {
    frame();
    fill({{1, 1, 1}, {4, 5, 3}});
    const float nan = std::nanf("");
    for (const glm::vec2 outside : {glm::vec2(0, 1), glm::vec2(1, 0), glm::vec2(5, 1), glm::vec2(1, 6),
                                    glm::vec2(-3, -3), glm::vec2(1e9f, 1), glm::vec2(nan, 1)})
        EXPECT_EQ(box().JudgeFloor(outside), 0) << outside.x << "," << outside.y;
    box().EmptyGrid();
    EXPECT_EQ(box().JudgeFloor(glm::vec2(1, 1)), 0);
}

// --- the fill ratio ------------------------------------------------------------------------

TEST_F(BoxTest, TheFillRatioCountsFilledCellsOverAllCells) {
    GameManager::Istance().whichLevel = 2;  // 4 x 4 x 9
    frame();
    EXPECT_EQ(box().ComputeBox(), 0.0f);
    fill({{4, 9, 4}});
    EXPECT_EQ(box().ComputeBox(), 1.0f / 144.0f);
    fill({{1, 1, 1}, {2, 3, 2}, {3, 7, 1}});
    EXPECT_EQ(box().ComputeBox(), 4.0f / 144.0f);

    // Published by the per-frame step, from the count the box keeps as cells fill and free.
    frame();
    EXPECT_EQ(GameManager::Istance().nowHowMuchFull, 4.0f / 144.0f);
    std::vector<CellAt> all;
    for (int floor = 1; floor <= 4; ++floor)
        for (int column = 1; column <= 4; ++column)
            for (int row = 1; row <= 9; ++row) all.push_back({column, row, floor});
    fill(all);
    EXPECT_EQ(box().ComputeBox(), 1.0f);
    frame();
    EXPECT_EQ(GameManager::Istance().nowHowMuchFull, 1.0f);
    ASSERT_TRUE(BoxRecordAccess::setCell(box(), 2, 5, 3, 0));
    frame();
    EXPECT_EQ(GameManager::Istance().nowHowMuchFull, 143.0f / 144.0f);

    // Emptied by the next-level button: nothing to count.
    box().EmptyGrid();
    EXPECT_EQ(box().ComputeBox(), 0.0f);
    frame();
    EXPECT_EQ(GameManager::Istance().nowHowMuchFull, 0.0f);
}

TEST_F(BoxTest, TheFillRatioCountsOnlyOnesAndOnlyInTheCellsTheSizesName) {
    GameManager::Istance().whichLevel = 2;  // 4 x 4 x 9
    frame();
    fill({{1, 1, 1}});
    // Grids the box itself never makes.
    Box::Grid& grid = BoxRecordAccess::grid(box());
    grid[0][1][0] = 2;   // not a filled cell
    grid[0][2][0] = -1;  // nor this
    EXPECT_EQ(box().ComputeBox(), 1.0f / 144.0f);

    // Cells the grid holds beyond the sizes are not counted; the sizes still count every cell.
    grid[1][0].push_back(1);
    grid[1].push_back(std::vector<int32_t>(9, 1));
    grid.push_back(std::vector<std::vector<int32_t>>(4, std::vector<int32_t>(9, 1)));
    EXPECT_EQ(box().ComputeBox(), 1.0f / 144.0f);

    // A grid that holds fewer cells than the sizes name counts the ones it holds.
    grid.resize(2);
    grid[1].resize(1);
    grid[1][0] = {1, 1, 1};
    EXPECT_EQ(box().ComputeBox(), 4.0f / 144.0f);
}

// --- the held piece ------------------------------------------------------------------------

struct TurnCase {
    int turns;
    int clockwiseQuarterTurns;  // what the piece ends up turned by
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.turns << " turns"; }

class SetCubeTest : public BoxTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(SetCubeTest, ShowsAFreshCopyWithTheModelAndTurnsAndLeavesTheTemplateAlone) {
    frame();
    GameObject* tmpl = pieceTemplate("TextCube_12");
    const std::vector<glm::vec3> original = tmpl->getComponent<TextCube>()->EachCubePos;
    box().GirPos = glm::vec2(2, 4);
    box().SliderMove = glm::vec2(30, 40);

    box().SetCube(tmpl, GetParam().turns, "Test/Work/Model_1");

    EXPECT_TRUE(box().m_cube == engine::Ref<GameObject>(tmpl));
    ASSERT_TRUE(box().m_CurCube);
    GameObject& copy = held();
    EXPECT_EQ(copy.name(), "TextCube_12(Clone)");
    EXPECT_EQ(copy.transform().parent(), nullptr);
    EXPECT_TRUE(near(copy.transform().position(), tmpl->transform().position()));

    // The model path went into the template, so the copy carries it and loads the model.
    EXPECT_EQ(tmpl->getComponent<TextCube>()->whichKindModel, "Test/Work/Model_1");
    const TextCube* piece = copy.getComponent<TextCube>();
    ASSERT_NE(piece->loadedModel(), nullptr);
    EXPECT_EQ(piece->getObjectClass(), Cubeclass::Work);

    // Each clockwise quarter turn takes (x, z) to (z, -x).
    ASSERT_EQ(piece->EachCubePos.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) {
        glm::vec3 expected = original[i];
        for (int t = 0; t < GetParam().clockwiseQuarterTurns; ++t) expected = glm::vec3(expected.z, expected.y, -expected.x);
        EXPECT_TRUE(near(piece->EachCubePos[i], expected)) << i;
    }
    EXPECT_EQ(tmpl->getComponent<TextCube>()->EachCubePos, original);

    // Handing over touches neither the pivot, the drag nor the guides.
    EXPECT_EQ(box().GirPos, glm::vec2(2, 4));
    EXPECT_EQ(box().SliderMove, glm::vec2(30, 40));
    for (size_t k = 0; k < box().Planes.size(); ++k) EXPECT_TRUE(parked(k));
}

INSTANTIATE_TEST_SUITE_P(Turns, SetCubeTest,
                         ::testing::Values(TurnCase{0, 0}, TurnCase{1, 1}, TurnCase{2, 2}, TurnCase{3, 3},
                                           TurnCase{4, 0}, TurnCase{6, 2}, TurnCase{-1, 3}));

TEST_F(BoxTest, SetCubeWhilePieceIsHeldReplacesIt) {
    frame();
    holdPiece("TextCube_1");
    engine::Ref<GameObject> first = box().m_CurCube;
    holdPiece("TextCube_4");
    EXPECT_TRUE(first->destroying());
    EXPECT_FALSE(box().m_CurCube == first);
    EXPECT_EQ(held().name(), "TextCube_4(Clone)");
    frame();
    EXPECT_FALSE(first);
    EXPECT_TRUE(box().m_CurCube);
}

TEST_F(BoxTest, CancelPutWithdrawsTheHeldPieceOnce) {
    frame();
    holdPiece("TextCube_4");
    GameManager::Istance().gameState = GameState::Set;
    press();
    drag(0, 60);  // some drag gathered, guides shown
    engine::Ref<GameObject> piece = box().m_CurCube;
    ASSERT_FALSE(parked(0));
    ASSERT_EQ(box().SliderMove, glm::vec2(0, 60));

    box().CancelPut();
    EXPECT_TRUE(piece->destroying());
    EXPECT_FALSE(box().m_CurCube);
    EXPECT_FALSE(box().m_cube);
    EXPECT_EQ(box().SliderMove, glm::vec2(0, 0));
    EXPECT_EQ(GameManager::Istance().gameState, GameState::select);
    for (size_t k = 0; k < box().Planes.size(); ++k) EXPECT_TRUE(parked(k)) << k;

    // A second cancel finds nothing to withdraw and leaves the state alone.
    GameManager::Istance().gameState = GameState::Set;
    box().CancelPut();
    EXPECT_EQ(GameManager::Istance().gameState, GameState::Set);
}

}  // namespace
