// The level solver's own rules: the box's quarter turn, its drop, the pivot ranges its drag
// steps reach, and the search that proves a level can be passed.
#include <algorithm>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "tools/LevelSolver.h"

using tools::PackingLevel;
using tools::Shape;

namespace {

PackingLevel grid(int floors, int columns, int rows, std::vector<Shape> pieces = {}, float condition = 0.0f) {
    return PackingLevel{floors, columns, rows, std::move(pieces), condition};
}

std::vector<bool> empty(const PackingLevel& level) {
    return std::vector<bool>(size_t(level.floors * level.columns * level.rows), false);
}

void fill(const PackingLevel& level, std::vector<bool>& filled, int floor, int column, int row) {
    filled[size_t(((floor - 1) * level.columns + (column - 1)) * level.rows + (row - 1))] = true;
}

const Shape kSingle{{0, 0, 0}};
const Shape kTower{{0, 0, 0}, {0, 1, 0}};
const Shape kFlatPair{{0, 0, 0}, {1, 0, 0}};       // two rows
const Shape kBarAlongRows{{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}};
// Stands on one cell and reaches over the next row one floor up, leaving a hollow beneath.
const Shape kOverhang{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};

}  // namespace

TEST(Solver, QuarterTurnCarriesOffsetsClockwiseAndBack) {
    Shape offset{{1, 0, 0}};
    const Shape expected[] = {{{0, 0, -1}}, {{-1, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}};
    for (const Shape& next : expected) {
        offset = tools::turnClockwise(offset);
        EXPECT_EQ(offset, next);
    }
    EXPECT_EQ(tools::turnClockwise({{2, 1, -1}}), (Shape{{-1, 1, -2}}));
    EXPECT_EQ(tools::turnClockwise({{0, 3, 0}}), (Shape{{0, 3, 0}}));
}

TEST(Solver, DropSettlesOnTheLowestFloorWhereEveryCellIsFree) {
    PackingLevel level = grid(3, 3, 3);
    std::vector<bool> filled = empty(level);
    EXPECT_EQ(tools::dropFloor(level, filled, kFlatPair, 2, 2), 1);

    // One of its two cells over a stack two floors high: the pair rises to floor 3.
    fill(level, filled, 1, 2, 1);
    fill(level, filled, 2, 2, 1);
    EXPECT_EQ(tools::dropFloor(level, filled, kFlatPair, 2, 2), 3);

    // A filled cell above free ones does not stop it: the search starts from floor 1.
    std::vector<bool> overhang = empty(level);
    fill(level, overhang, 2, 1, 1);
    EXPECT_EQ(tools::dropFloor(level, overhang, kSingle, 1, 1), 1);

    // Only above the top floor is there room: not a valid spot.
    fill(level, filled, 3, 2, 1);
    EXPECT_EQ(tools::dropFloor(level, filled, kFlatPair, 2, 2), 0);
}

TEST(Solver, DropRefusesSpotsOutsideTheGrid) {
    PackingLevel level = grid(2, 3, 3);
    std::vector<bool> filled = empty(level);
    struct Case {
        Shape shape;
        int column, row;
    };
    const Case outside[] = {
        {kFlatPair, 2, 1},       // the second cell lies on row 0
        {kSingle, 4, 1},         // past the last column
        {kSingle, 1, 0},         // before the first row
        {{{0, -1, 0}}, 1, 1},    // below floor 1
        {{{0, 2, 0}}, 1, 1},     // above the top floor even on the bottom
    };
    for (const Case& c : outside) EXPECT_EQ(tools::dropFloor(level, filled, c.shape, c.column, c.row), 0);
    // A grid that is not the level's size is never read.
    EXPECT_EQ(tools::dropFloor(level, std::vector<bool>(3, false), kSingle, 1, 1), 0);
}

TEST(Solver, PivotRangesKeepEveryCellAndThePivotInside) {
    PackingLevel level = grid(1, 5, 4);
    // Cells on rows r-1 and r-2 only: the pivot row needs two rows below it.
    EXPECT_EQ(tools::pivotRowRange(level, {{1, 0, 0}, {2, 0, 0}}), glm::ivec2(3, 4));
    EXPECT_EQ(tools::pivotRowRange(level, kBarAlongRows), glm::ivec2(2, 3));
    // Cells toward higher columns only: the pivot itself still has to stay inside.
    EXPECT_EQ(tools::pivotColumnRange(level, {{0, 0, -1}, {0, 0, -2}}), glm::ivec2(1, 3));
    EXPECT_EQ(tools::pivotColumnRange(level, kSingle), glm::ivec2(1, 5));
    // Wider than the grid: no pivot at all.
    glm::ivec2 none = tools::pivotRowRange(grid(1, 1, 2), kBarAlongRows);
    EXPECT_GT(none.x, none.y);
}

TEST(Solver, FindsTheBestFillAndComparesItStrictly) {
    struct Case {
        const char* what;
        PackingLevel level;
        int bestCells;
        bool passable;
    };
    const Case cases[] = {
        {"a tower fills a one-cell, two-floor box", grid(2, 1, 1, {kTower}, 0.9f), 2, true},
        {"a bar fits only after a quarter turn", grid(1, 3, 2, {kBarAlongRows}, 0.4f), 3, true},
        {"a single cell in two is exactly the condition, which does not pass", grid(1, 1, 2, {kSingle}, 0.5f), 1,
         false},
        {"each piece is packed once", grid(1, 1, 3, {kSingle}, 0.0f), 1, true},
        {"the last piece slides under the overhang", grid(2, 1, 2, {kSingle, kOverhang}, 0.8f), 4, true},
        {"a piece taller than the box never fits", grid(1, 2, 2, {kTower}, 0.0f), 0, false},
        {"no pieces, nothing filled", grid(1, 2, 2, {}, 0.0f), 0, false},
    };
    for (const Case& c : cases) {
        tools::PackingResult result = tools::solveLevel(c.level);
        ASSERT_TRUE(result.valid) << c.what << ": " << result.problem;
        EXPECT_EQ(result.bestCells, c.bestCells) << c.what;
        EXPECT_EQ(result.totalCells, c.level.floors * c.level.columns * c.level.rows) << c.what;
        EXPECT_FLOAT_EQ(result.bestFill, float(c.bestCells) / float(result.totalCells)) << c.what;
        EXPECT_EQ(result.passable, c.passable) << c.what;
    }
}

// Replaying the solver's packing order with the box's drop lands every piece where the solver
// says, without two pieces sharing a cell, and fills the cells it reports.
TEST(Solver, ItsPackingOrderReplaysWithTheBoxDrop) {
    const Shape corner{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const Shape square{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    PackingLevel level = grid(3, 3, 4, {square, corner, kBarAlongRows, kTower, kOverhang, corner, kSingle, kFlatPair}, 0.5f);
    tools::PackingResult result = tools::solveLevel(level);
    ASSERT_TRUE(result.valid);
    ASSERT_FALSE(result.moves.empty());

    std::vector<bool> filled = empty(level);
    std::set<int> used;
    int cells = 0;
    for (const tools::Placement& move : result.moves) {
        ASSERT_TRUE(used.insert(move.piece).second) << "piece " << move.piece << " packed twice";
        Shape shape = level.pieces[size_t(move.piece)];
        for (int t = 0; t < move.turns; ++t) shape = tools::turnClockwise(shape);
        glm::ivec2 columns = tools::pivotColumnRange(level, shape), rows = tools::pivotRowRange(level, shape);
        EXPECT_TRUE(move.column >= columns.x && move.column <= columns.y && move.row >= rows.x && move.row <= rows.y);
        ASSERT_EQ(tools::dropFloor(level, filled, shape, move.column, move.row), move.floor);
        for (const glm::ivec3& c : shape) {
            size_t at = size_t(((move.floor + c.y - 1) * level.columns + (move.column - c.z - 1)) * level.rows +
                               (move.row - c.x - 1));
            ASSERT_FALSE(filled[at]);
            filled[at] = true;
            ++cells;
        }
    }
    EXPECT_EQ(cells, result.bestCells);
    EXPECT_TRUE(result.passable);
}

TEST(Solver, SameLevelSameAnswer) {
    PackingLevel level = grid(2, 3, 3, {kOverhang, kBarAlongRows, kFlatPair, kTower, kSingle, kFlatPair}, 0.5f);
    tools::PackingResult first = tools::solveLevel(level), second = tools::solveLevel(level);
    EXPECT_EQ(first.bestCells, second.bestCells);
    EXPECT_EQ(first.nodes, second.nodes);
    ASSERT_EQ(first.moves.size(), second.moves.size());
    for (size_t i = 0; i < first.moves.size(); ++i) {
        const tools::Placement &a = first.moves[i], &b = second.moves[i];
        EXPECT_EQ(std::tie(a.piece, a.turns, a.column, a.row, a.floor), std::tie(b.piece, b.turns, b.column, b.row, b.floor));
    }
}

TEST(Solver, RefusesGridsItCannotSearch) {
    const PackingLevel bad[] = {grid(0, 3, 3, {kSingle}), grid(2, -1, 3, {kSingle}), grid(100000, 100000, 100000, {kSingle}),
                                grid(2147483647, 2, 2, {kSingle})};
    for (const PackingLevel& level : bad) {
        tools::PackingResult result = tools::solveLevel(level);
        EXPECT_FALSE(result.valid);
        EXPECT_FALSE(result.passable);
        EXPECT_FALSE(result.problem.empty());
    }
}
