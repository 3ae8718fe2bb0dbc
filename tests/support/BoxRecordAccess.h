// The tests' way into the box's grid and packing record, which the game changes only through the
// box's own operations: fixtures fill cells without packing pieces, plant record entries, and
// break the lists on purpose to see what reads them does.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "box/Box.h"
#include "box/TrayRecord.h"

struct BoxRecordAccess {
    static Box::Grid& grid(Box& box) { return box.m_Box_; }
    // Sets a cell, one-based, keeping the box's count of filled cells; false outside the grid.
    static bool setCell(Box& box, int column, int row, int floor, int32_t value) {
        return box.setCell(column, row, floor, value);
    }
    static std::vector<engine::Ref<engine::GameObject>>& setCube(Box& box) { return box.setCube_; }
    static std::vector<std::vector<glm::vec3>>& whichCubePos(Box& box) { return box.whichCubePos_; }
    static std::vector<int32_t>& SetCubes(TrayRecord& tray) { return tray.SetCubes_; }
};
