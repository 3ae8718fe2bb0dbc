// The box's grid and record: building the box for a level, the cell <-> world mapping, the fill
// ratio, the stack heights, and handing over or withdrawing the held piece.
#include <algorithm>

#include "box/Box.h"
#include "box/GridCell.h"
#include "box/TrayRecord.h"
#include "core/GameManager.h"
#include "core/SceneSetup.h"
#include "pieces/TextCube.h"
#include "platform/engine/Engine.h"

void Box::start() { Init(); }

// --- building the box ----------------------------------------------------------------------

void Box::Init() {
    // A fresh pool of guide planes, parked under the box's first child. The planes of an earlier
    // pool would never be used again, so they go.
    for (const auto& old : Planes)
        if (old) scene().destroy(old.get());
    Planes.clear();
    engine::GameObject* guideHolder = transform().child(0);
    if (Plane) {
        for (int i = 0; i < kPlaneCount; ++i) {
            engine::GameObject* plane = scene().instantiate(*Plane);
            plane->transform().setParent(guideHolder, true);
            plane->transform().setPosition(kParkedPosition);
            Planes.emplace_back(plane);
        }
    }

    // The current level's sizes. Without a level for this number the box keeps the sizes it has.
    const GameManager& game = GameManager::Istance();
    if (const Level* level = game.CurrentLevel()) {
        floorNum = level->floorNum;
        columnNum = level->columnNum;
        rowNum = level->rowNum;
    }

    // The grid's origin corner for this level, from the flow controller's table.
    SceneSetup* setup = SceneSetup::find(scene());
    if (const glm::vec3* origin = setup ? game.ForCurrentLevel(setup->ZeroPoss) : nullptr; origin && position)
        position->transform().setLocalPosition(*origin);

    // Every cell free. A level whose sizes make no grid leaves m_Box empty, and the box then
    // places nothing and reads as empty.
    m_Box_.clear();
    const bool sensibleSizes = floorNum >= 1 && columnNum >= 1 && rowNum >= 1 && floorNum <= kLargestSide &&
                               columnNum <= kLargestSide && rowNum <= kLargestSide;
    if (sensibleSizes)
        m_Box_.assign(size_t(floorNum),
                     std::vector<std::vector<int32_t>>(size_t(columnNum), std::vector<int32_t>(size_t(rowNum), 0)));
    filledCells_ = 0;

    // The three lists of the record, empty together.
    setCube_.clear();
    whichCubePos_.clear();
    if (TrayRecord* tray = trayRecord()) tray->SetCubes_.clear();
    Clear();
    GirPos = glm::vec2(3.0f, 3.0f);
}

void Box::Clear() {
    // The first three children are the box itself; everything after them is a packed piece.
    const int count = transform().childCount();
    for (int i = 3; i < count; ++i) scene().destroy(transform().child(i));
}

// --- reading the grid ----------------------------------------------------------------------

bool Box::gridReady() const {
    if (floorNum < 1 || columnNum < 1 || rowNum < 1) return false;
    if (m_Box_.size() != size_t(floorNum)) return false;
    for (const auto& floor : m_Box_) {
        if (floor.size() != size_t(columnNum)) return false;
        for (const auto& column : floor)
            if (column.size() != size_t(rowNum)) return false;
    }
    return true;
}

std::optional<int32_t> Box::cellAt(int column, int row, int floor) const {
    if (floor < 1 || size_t(floor) > m_Box_.size()) return std::nullopt;
    const auto& columns = m_Box_[size_t(floor - 1)];
    if (column < 1 || size_t(column) > columns.size()) return std::nullopt;
    const auto& rows = columns[size_t(column - 1)];
    if (row < 1 || size_t(row) > rows.size()) return std::nullopt;
    return rows[size_t(row - 1)];
}

bool Box::setCell(int column, int row, int floor, int32_t value) {
    if (!cellAt(column, row, floor)) return false;
    int32_t& cell = m_Box_[size_t(floor - 1)][size_t(column - 1)][size_t(row - 1)];
    filledCells_ += int64_t(value == 1) - int64_t(cell == 1);
    cell = value;
    return true;
}

TrayRecord* Box::trayRecord() const {
    engine::GameObject* tray = scene().find("Cubes");
    return tray ? tray->getComponent<TrayRecord>() : nullptr;
}

std::optional<Box::RecordEntry> Box::recordEntryOf(const engine::GameObject& packed) const {
    size_t k = 0;
    while (k < setCube_.size() && setCube_[k].get() != &packed) ++k;
    if (k == setCube_.size()) return std::nullopt;
    TrayRecord* tray = trayRecord();
    if (k >= whichCubePos_.size() || !tray || k >= tray->SetCubes_.size()) return std::nullopt;
    return RecordEntry{k, tray};
}

std::optional<int32_t> Box::TemplateOfPacked(const engine::GameObject& packed) const {
    const std::optional<RecordEntry> entry = recordEntryOf(packed);
    if (!entry) return std::nullopt;
    return entry->tray->SetCubes_[entry->index];
}

void Box::freeRecordedCell(glm::vec3 cell) {
    const auto floor = gridcell::truncated(cell.x);
    const auto column = gridcell::truncated(cell.y);
    const auto row = gridcell::truncated(cell.z);
    if (!floor || !column || !row) return;
    setCell(*column + 1, *row + 1, *floor + 1, 0);
}

bool Box::TakeOut(const engine::GameObject& packed) {
    const std::optional<RecordEntry> entry = recordEntryOf(packed);
    if (!entry) return false;
    const auto k = std::ptrdiff_t(entry->index);
    for (const glm::vec3& cell : whichCubePos_[size_t(k)]) freeRecordedCell(cell);
    // The same entry leaves all three lists, which stay parallel.
    std::vector<int32_t>& templates = entry->tray->SetCubes_;
    templates.erase(templates.begin() + k);
    setCube_.erase(setCube_.begin() + k);
    whichCubePos_.erase(whichCubePos_.begin() + k);
    return true;
}

void Box::EmptyGrid() {
    m_Box_.clear();
    filledCells_ = 0;
}

float Box::shareOf(long long filled) const {
    // The next-level button empties the grid until the next build: nothing is filled then.
    const long long total = static_cast<long long>(floorNum) * columnNum * rowNum;
    if (m_Box_.empty() || total <= 0) return 0.0f;
    return static_cast<float>(filled) / static_cast<float>(total);
}

float Box::filledShare() const { return shareOf(filledCells_); }

float Box::ComputeBox() const {
    // Counts exactly the value 1, over the cells the sizes name (and m_Box really holds).
    long long filled = 0;
    const size_t floors = std::min(m_Box_.size(), size_t(floorNum));
    for (size_t f = 0; f < floors; ++f) {
        const size_t columns = std::min(m_Box_[f].size(), size_t(columnNum));
        for (size_t c = 0; c < columns; ++c) {
            const auto& row = m_Box_[f][c];
            filled += std::count(row.begin(), row.begin() + std::ptrdiff_t(std::min(row.size(), size_t(rowNum))), 1);
        }
    }
    return shareOf(filled);
}

int32_t Box::JudgeFloor(glm::vec2 pos) const {
    const auto column = gridcell::truncated(pos.x);
    const auto row = gridcell::truncated(pos.y);
    if (!column || !row) return 0;
    // The top-most filled cell counts, whether or not the cells beneath it are filled.
    int32_t top = 0;
    for (int32_t i = 0; i < floorNum && size_t(i) < m_Box_.size(); ++i)
        if (cellAt(*column, *row, i + 1) == 1) top = i + 1;
    return top;
}

// --- cells and world positions -------------------------------------------------------------

glm::vec3 Box::GetPos(glm::vec3 pos) const {
    // Without its marker the grid starts at the box's own position.
    const glm::vec3 origin = position ? position->transform().position() : transform().position();
    const float u = unitLength;
    const float column = pos.x, row = pos.y, floor = pos.z;
    return glm::vec3(origin.x - (u * -0.5f + u * row),  //
                     origin.y + (u * -0.5f + u * floor),  //
                     origin.z - (u * -0.5f + u * column));
}

glm::vec3 Box::GetColumn_row_floor(glm::vec3 hitPoint) const {
    const glm::vec3 origin = position ? position->transform().position() : transform().position();
    const float u = unitLength;
    return glm::vec3(std::trunc((origin.z - hitPoint.z) / u + 1.0f),  //
                     std::trunc((origin.x - hitPoint.x) / u + 1.0f),  //
                     std::trunc(std::fabs(origin.y - hitPoint.y) / u + 1.0f));
}

// --- the held piece ------------------------------------------------------------------------

engine::GameObject* Box::copyAtTemplatePlace(const engine::GameObject& original) {
    engine::GameObject* copy = scene().instantiate(original);
    copy->transform().setPosition(original.transform().position());
    copy->transform().setRotation(original.transform().rotation());
    return copy;
}

TextCube* Box::heldPiece() const { return m_CurCube ? m_CurCube->getComponent<TextCube>() : nullptr; }

void Box::SetCube(engine::GameObject* cube, int32_t HowManyRadius, const std::string& whichModel) {
    m_cube = cube;
    if (m_CurCube) scene().destroy(m_CurCube.get());
    m_CurCube = nullptr;
    // A new piece in hand: whatever spot was found belonged to the one that just went.
    isPut = false;
    if (!cube) {
        // No template, nothing to hold: the box is idle again.
        ParkPlanes();
        return;
    }

    // The copy inherits the model path from its template.
    if (auto* shape = cube->getComponent<TextCube>()) shape->whichKindModel = whichModel;
    m_CurCube = copyAtTemplatePlace(*cube);
    if (auto* piece = heldPiece()) {
        piece->LoadModel();
        // Four quarter turns bring a piece back where it was, so only the remainder matters.
        const int turns = ((HowManyRadius % 4) + 4) % 4;
        for (int i = 0; i < turns; ++i) piece->Radius(true);
    }
}

void Box::CancelPut() {
    if (!m_CurCube && !m_cube) return;
    if (m_CurCube) scene().destroy(m_CurCube.get());
    m_CurCube = nullptr;
    m_cube = nullptr;
    SliderMove = glm::vec2(0.0f);
    GameManager::Istance().gameState = GameState::select;
    ParkPlanes();
    // The spot found for the piece that went is no spot for the next one.
    isPut = false;
}
