// Whole-cell arithmetic of the box grid: turning the floats that positions and piece offsets are
// held in into cell numbers, safely for any value a caller or the content hands over.
// Does not touch the grid itself; Box checks every cell against m_Box before reading it.
#pragma once

#include <cmath>
#include <optional>

#include <glm/glm.hpp>

namespace gridcell {

// No grid comes near this many cells along an axis; anything beyond is not a cell at all.
inline constexpr float kLargestCoordinate = 1.0e6f;

// v truncated toward zero, or nullopt when v is not a finite number of sensible size.
inline std::optional<int> truncated(float v) {
    if (!std::isfinite(v) || std::fabs(v) > kLargestCoordinate) return std::nullopt;
    return static_cast<int>(v);
}

// v rounded to the nearest whole number (offsets are whole cells held in floats), or nullopt.
inline std::optional<int> nearest(float v) {
    if (!std::isfinite(v) || std::fabs(v) > kLargestCoordinate) return std::nullopt;
    return static_cast<int>(std::lround(v));
}

// One cell of the grid, one-based.
struct Cell {
    int column = 0;
    int row = 0;
    int floor = 0;
};

// The cell that a piece's offset (x, y, z) covers with its pivot at (column, row, floor):
// rows run along -x, columns along -z, floors up along +y. nullopt for a value that is no cell.
inline std::optional<Cell> covered(glm::vec3 pivot, glm::vec3 offset) {
    auto column = nearest(pivot.x), row = nearest(pivot.y), floor = nearest(pivot.z);
    auto x = nearest(offset.x), y = nearest(offset.y), z = nearest(offset.z);
    if (!column || !row || !floor || !x || !y || !z) return std::nullopt;
    return Cell{*column - *z, *row - *x, *floor + *y};
}

}  // namespace gridcell
