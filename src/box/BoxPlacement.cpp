// The box's per-frame step and the placement of the held piece: a press, drag and release with
// the pointer, or the same gesture with the first touch. The drag moves the piece cell by cell,
// the piece drops to the lowest floor where all its cells are free, and a release over a valid
// spot packs it into the grid and the packing record.
#include <algorithm>

#include "box/Box.h"
#include "box/GridCell.h"
#include "box/TrayRecord.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/GameSounds.h"
#include "pieces/TextCube.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/motion/Tween.h"

namespace {

// The pivot a new press starts from.
constexpr glm::vec2 kStartPivot{3.0f, 3.0f};
// The lid turns this far a sixtieth of a second while W is held, about the hinge, around -x.
constexpr float kLidDegreesPerSixtieth = 0.1f;
constexpr glm::vec3 kLidAxis{-1.0f, 0.0f, 0.0f};

}  // namespace

// --- the per-frame step --------------------------------------------------------------------

void Box::update() {
    GameManager& game = GameManager::Istance();
    if (game.gameState == GameState::Dontoperate) return;
    OperateChoose();
    game.nowHowMuchFull = filledShare();
    if (engine::Input::keyHeld(engine::Key::W) && lid && textCube)
        lid->transform().rotateAround(textCube->transform().position(), kLidAxis,
                                     kLidDegreesPerSixtieth * engine::Time::sixtieths());
}

void Box::OperateChoose() {
    if (engine::Input::touchCount() >= 1)
        GetPointByTouch();
    else
        GetPointBySlider();
}

// --- pointer and touch ---------------------------------------------------------------------

void Box::GetPointBySlider() {
    if (!m_cube) return;
    const glm::vec2 drag = engine::Gestures::screenDelta();
    discardReversedDrag(drag);
    if (engine::Input::buttonDown()) GirPos = kStartPivot;
    // Between the next-level button and the next build there is no grid: the piece is not moved
    // and has no valid spot, so letting go of it gives it up rather than leaving it hanging.
    if (engine::Input::buttonHeld() && gridReady() && !moveHeldPiece(drag)) return;

    if (engine::Input::buttonUp() && isPut)
        commitHeldPiece();
    else if (engine::Input::buttonUp() && m_CurCube)
        postCancel();
}

void Box::GetPointByTouch() {
    if (!m_cube) return;
    const glm::vec2 drag = engine::Gestures::screenDelta();
    discardReversedDrag(drag);
    if (engine::Input::buttonDown()) GirPos = kStartPivot;
    // Only a moving finger recomputes the spot; a resting one keeps what its last move found.
    // Without a grid nothing is recomputed, and lifting the finger gives the piece up.
    if (engine::Input::touch(0).phase == engine::TouchPhase::Moved && gridReady() && !moveHeldPiece(drag)) return;

    const engine::TouchPhase phase = engine::Input::touch(0).phase;
    if (phase == engine::TouchPhase::Ended && isPut)
        commitHeldPiece();
    else if ((phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled) && m_CurCube)
        // A cancelled touch (a call, a system gesture) gives the piece back to the tray as a
        // release over no valid spot does: no finger is left to pack it with.
        postCancel();
}

void Box::discardReversedDrag(glm::vec2 drag) {
    // Turning back on an axis first throws away what was gathered the other way.
    if ((drag.x > 0 && SliderMove.x < 0) || (drag.x < 0 && SliderMove.x > 0)) SliderMove.x = 0;
    if ((drag.y > 0 && SliderMove.y < 0) || (drag.y < 0 && SliderMove.y > 0)) SliderMove.y = 0;
}

// --- moving the held piece -----------------------------------------------------------------

bool Box::moveHeldPiece(glm::vec2 drag) {
    isPut = true;
    SliderMove += drag;
    // SetCube normally made the held piece already; otherwise a plain copy will do.
    if (!m_CurCube) m_CurCube = copyAtTemplatePlace(*m_cube);
    const TextCube* piece = heldPiece();
    if (!piece) {
        // A copy without cells can never be packed.
        rejectSpot({});
        return false;
    }
    const std::vector<glm::vec3> cells = piece->EachCubePos;

    // How far the piece reaches from its pivot along rows (x) and columns (z), pivot included.
    float xMax = 0, xMin = 0, zMax = 0, zMin = 0;
    for (const glm::vec3& cell : cells) {
        xMax = std::max(xMax, cell.x);
        xMin = std::min(xMin, cell.x);
        zMax = std::max(zMax, cell.z);
        zMin = std::min(zMin, cell.z);
    }

    const glm::vec2 stepFrom = GirPos;
    // Row step, from the horizontal drag. A step that would leave the grid is not taken, but the
    // drag is used up all the same.
    if (SliderMove.x < -sensitivity) {
        if (GirPos.y - xMax > 1) GirPos.y -= 1;
        SliderMove.x = 0;
    } else if (SliderMove.x > sensitivity) {
        if (GirPos.y - xMin < float(rowNum)) GirPos.y += 1;
        SliderMove.x = 0;
    }
    // Column step, from the vertical drag.
    if (SliderMove.y > sensitivity) {
        if (GirPos.x - zMin < float(columnNum)) GirPos.x += 1;
        SliderMove.y = 0;
    } else if (SliderMove.y < -sensitivity) {
        if (GirPos.x - zMax > 1) GirPos.x -= 1;
        SliderMove.y = 0;
    }

    if (GirPos != stepFrom) playSound(engine(), GameSound::Step);

    Pos = glm::vec3(GirPos.x, GirPos.y, 1.0f);
    m_CurCube->transform().setPosition(GetPos(Pos));

    // Every cell must lie inside the grid with the piece standing on the first floor.
    for (const glm::vec3& cell : cells) {
        const auto at = gridcell::covered(Pos, cell);
        if (!at || at->column < 1 || at->column > columnNum || at->row < 1 || at->row > rowNum || at->floor < 1 ||
            at->floor > floorNum) {
            rejectSpot(cells);
            return false;
        }
    }

    // Drop: from the bottom floor upward, the first floor at which all of the piece's cells are
    // free, whatever lies above it. So a piece slides in under an overhang when there is room.
    int floor = 1;
    for (size_t i = 0; i < cells.size();) {
        const auto at = gridcell::covered(glm::vec3(GirPos.x, GirPos.y, float(floor)), cells[i]);
        if (!at || at->floor > floorNum) {
            rejectSpot(cells);
            return false;
        }
        const auto value = cellAt(at->column, at->row, at->floor);
        if (!value || *value != 0) {
            ++floor;
            Pos = glm::vec3(GirPos.x, GirPos.y, float(floor));
            m_CurCube->transform().setPosition(GetPos(Pos));
            if (floor > floorNum) {
                rejectSpot(cells);
                return false;
            }
            i = 0;  // one floor up: every cell again
            continue;
        }
        ++i;
    }

    CreateCouldAuxiliaryUI(cells, GirPos);
    return true;
}

void Box::rejectSpot(const std::vector<glm::vec3>& cells) {
    isPut = false;
    CreateAuxiliaryUI(cells);
}

void Box::postCancel() { events::post<events::CanclePut>(); }

// --- packing -------------------------------------------------------------------------------

std::optional<int32_t> Box::TemplateNumberFromName(const std::string& name) {
    // "TextCube_3(Clone)" has 17 characters, "TextCube_12(Clone)" 18: the number starts at index 9
    // and takes index 10 too when the name is 18 or more characters long.
    static const std::string kPrefix = "TextCube_";
    static const std::string kSuffix = "(Clone)";
    if (name.size() < kPrefix.size() + 1 + kSuffix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0)
        return std::nullopt;
    const size_t digits = name.size() >= 18 ? 2 : 1;
    if (name.size() != kPrefix.size() + digits + kSuffix.size()) return std::nullopt;
    if (name.compare(kPrefix.size() + digits, kSuffix.size(), kSuffix) != 0) return std::nullopt;
    int32_t number = 0;
    for (size_t i = kPrefix.size(); i < kPrefix.size() + digits; ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

void Box::commitHeldPiece() {
    engine::GameObject* held = m_CurCube.get();
    const TextCube* piece = heldPiece();
    if (!held || !piece) {
        // Nothing in hand to pack.
        isPut = false;
        return;
    }
    // The cells it fills, checked once more: only a spot inside the grid with every cell free is
    // packed; anything else is a release over a spot that is not valid.
    const std::vector<glm::vec3> cells = piece->EachCubePos;
    std::vector<gridcell::Cell> targets;
    for (const glm::vec3& cell : cells) {
        const auto at = gridcell::covered(Pos, cell);
        if (!at || cellAt(at->column, at->row, at->floor) != 0) {
            isPut = false;
            postCancel();
            return;
        }
        targets.push_back(*at);
    }

    SliderMove = glm::vec2(0.0f);
    GirPos = kStartPivot;

    // Packed pieces live on their own layer, where the tray's put-back looks for them.
    held->setLayer(kPackedLayer);
    for (int i = 0; i < held->transform().childCount(); ++i) held->transform().child(i)->setLayer(kPackedLayer);

    // The record: which tray template the piece came from, read back from its name. A piece
    // whose number cannot be read, or a scene without the tray's record, packs into the grid
    // but joins none of the three lists, so they stay parallel.
    const std::optional<int32_t> templateNumber = TemplateNumberFromName(held->name());
    TrayRecord* tray = trayRecord();
    const bool recorded = templateNumber.has_value() && tray != nullptr;
    if (recorded) tray->SetCubes_.push_back(*templateNumber);

    held->transform().setPosition(GetPos(Pos));
    held->transform().setParent(&gameObject(), true);
    engine::tween::shakeScale(*held, {.duration = 0.15f, .strength = 0.2f, .vibrations = 2, .randomness = 20.0f,
                                      .fadeOut = true});
    if (recorded) setCube_.emplace_back(held);

    // She reacts to the piece's class before its cells are written.
    Frame::EventData react;
    react.CubeClass = piece->getObjectClass();
    events::post<events::SetCubeReact>(react);
    ParkPlanes();

    std::vector<glm::vec3> filled;
    for (const gridcell::Cell& at : targets) {
        setCell(at.column, at.row, at.floor, 1);
        filled.emplace_back(float(at.floor - 1), float(at.column - 1), float(at.row - 1));
    }
    if (recorded) whichCubePos_.push_back(std::move(filled));

    m_cube = nullptr;
    m_CurCube = nullptr;
    isPut = false;
    events::post<events::SetCubePos>();
}
