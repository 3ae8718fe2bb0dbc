/*
 * Compares the box's grid, its lists of pieces and cells and the tray's list with one another, and
 * describes the first disagreement in text. The list lengths are compared first, then each grid
 * value, then the cells as two sets, and the running count last.
 */
#include "app/PackingCheck.h"

#include <set>
#include <tuple>

#include "box/Box.h"
#include "box/TrayRecord.h"
#include "platform/engine/Engine.h"

std::string packingFault(engine::Engine& engine) {
    engine::Scene& scene = engine.scene();
    engine::GameObject* boxObject = scene.find("Box");
    engine::GameObject* trayObject = scene.find("Cubes");
    Box* box = boxObject ? boxObject->getComponent<Box>() : nullptr;
    TrayRecord* tray = trayObject ? trayObject->getComponent<TrayRecord>() : nullptr;
    if (!box) return "";
    // With no tray object or record, the box's own piece count stands in, so only the box's two
    // lists are compared.
    const size_t trayCount = tray ? tray->SetCubes().size() : box->setCube().size();
    if (box->setCube().size() != box->whichCubePos().size() || box->setCube().size() != trayCount)
        return "the packing record's three lists differ in length: " + std::to_string(box->setCube().size()) + " " +
               std::to_string(box->whichCubePos().size()) + " " + std::to_string(trayCount);

    using Cell = std::tuple<int, int, int>;
    std::set<Cell> filled, recorded;
    for (size_t f = 0; f < box->m_Box().size(); ++f)
        for (size_t c = 0; c < box->m_Box()[f].size(); ++c)
            for (size_t r = 0; r < box->m_Box()[f][c].size(); ++r) {
                const int value = box->m_Box()[f][c][r];
                if (value != 0 && value != 1)
                    return "cell " + std::to_string(f) + "," + std::to_string(c) + "," + std::to_string(r) + " holds " +
                           std::to_string(value);
                // Indices are stored in the order f, c, r to match a recorded cell's x, y, z:
                // m_Box()[2][0][1] equals the cell (2, 0, 1).
                if (value == 1) filled.insert({int(f), int(c), int(r)});
            }
    // insert reports false for a cell already in the set, which also catches a cell listed twice
    // within one piece.
    for (const auto& piece : box->whichCubePos())
        for (const glm::vec3& cell : piece)
            if (!recorded.insert({int(cell.x), int(cell.y), int(cell.z)}).second) return "two packed pieces share a cell";
    // Between the next-level button and the next build there is no grid, and the record is empty.
    if (!box->m_Box().empty() && filled != recorded) return "the filled cells are not the packed pieces' cells";
    if (box->filledShare() != box->ComputeBox()) return "the box's count of its filled cells is not the grid's";
    return "";
}
