// The level solver: whether a level's pieces, turned and dropped the way the box turns and drops
// them, can fill more of the box than the level asks for. Pure search over cells; it knows nothing
// of the engine, so content is handed to it as plain shapes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tools {

// A piece's cells as the box reads them: x one row (toward smaller rows), y one floor up, z one
// column (toward smaller columns), relative to the pivot cell.
using Shape = std::vector<glm::ivec3>;

struct PackingLevel {
    int floors = 0;
    int columns = 0;
    int rows = 0;
    std::vector<Shape> pieces;        // each may be packed once, in any order, or left out
    float clearanceCondition = 0.0f;  // passed when the fill ratio is strictly greater
};

// Where one piece went: its clockwise quarter turns, the pivot cell (column, row) the player
// dragged it to and the floor it settled on.
struct Placement {
    int piece = 0;  // index into PackingLevel::pieces
    int turns = 0;
    int column = 0, row = 0, floor = 0;
};

struct PackingResult {
    bool valid = false;           // false: the level cannot be searched (see `problem`)
    std::string problem;          // why not
    int bestCells = 0;            // the most cells the search filled
    int totalCells = 0;           // floors x columns x rows
    float bestFill = 0.0f;        // bestCells / totalCells, computed as the box computes its fill
    bool passable = false;        // bestFill > clearanceCondition
    std::vector<Placement> moves; // a packing order that reaches bestCells
    long nodes = 0;               // search nodes visited
};

// The box's quarter turn of a shape, clockwise seen from above: (x, z) becomes (z, -x).
Shape turnClockwise(const Shape& shape);

// The floor at which a piece with pivot (column, row) settles in `filled` (indexed as
// floor, column, row, zero-based; true for a filled cell), searching upward from floor 1 for the
// first floor at which all of its cells are free, under overhangs too. 0 when the spot is not
// valid: a cell outside the columns or rows, a cell below floor 1, or no floor low enough for
// the piece's top cell to stay inside the grid.
int dropFloor(const PackingLevel& level, const std::vector<bool>& filled, const Shape& shape, int column, int row);

// The pivot columns and rows the box's drag steps can reach for a shape: every cell, and the
// pivot itself, inside the grid. {lo, hi}; lo > hi when none.
glm::ivec2 pivotColumnRange(const PackingLevel& level, const Shape& shape);
glm::ivec2 pivotRowRange(const PackingLevel& level, const Shape& shape);

// The most cells the pieces can fill: a depth-first search over the pieces (largest first, each
// packed or left out), trying every turn and reachable pivot, with the drop applied; it stops at
// a perfect packing or after `nodeBudget` nodes. Deterministic: the same level, the same answer.
PackingResult solveLevel(const PackingLevel& level, long nodeBudget = 400000);

}  // namespace tools
