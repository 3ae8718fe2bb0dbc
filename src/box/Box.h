// The packing box on the scene object "Box": the level's occupancy grid, the record of the packed
// pieces and their cells, the held piece, and the pool of guide planes. Each frame it moves the
// held piece over the grid with the pointer or the first touch, drops it onto the lowest free
// floor, shows the guides, and packs the piece on release.
// The grid and the record change only through the box's own operations: the build for a level,
// the pack on release, the take-out for the tray's put-back and the next-level button's emptying.
// Does not pick pieces or put them back: the tray does, and asks the box to take a piece out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/objects/GameObject.h"

class TextCube;
class TrayRecord;

class Box : public engine::Component {
public:
    static constexpr const char* kTypeName = "Box";

    // Where unused guide planes wait, far from the box.
    static constexpr glm::vec3 kParkedPosition{200.0f, 200.0f, 200.0f};
    // The layer of packed pieces (the tray's put-back ray looks for them there).
    static constexpr int kPackedLayer = 6;
    // Every guide plane the box keeps; a piece has at most this many bottom cells.
    static constexpr int kPlaneCount = 10;
    // A level asking for more than this many cells along an axis gets no grid rather than a
    // runaway allocation; the real levels are a handful of cells across.
    static constexpr int32_t kLargestSide = 64;

    using Grid = std::vector<std::vector<std::vector<int32_t>>>;

    float unitLength = 0.0f;  // world length of one cell edge; set with the scene
    int32_t floorNum = 4;     // replaced by the level's sizes in Init
    int32_t columnNum = 4;
    int32_t rowNum = 9;
    engine::Ref<engine::GameObject> position;  // marker of the grid's origin corner; set with the scene
    engine::Ref<engine::GameObject> m_cube;     // template of the held piece; none while idle
    engine::Ref<engine::GameObject> m_CurCube;  // the held piece: the copy of m_cube shown over the box
    bool isPut = false;                         // the held piece's latest computed spot is valid
    float sensitivity = 100.0f;                 // drag in pixels for one step of one cell
    engine::Ref<engine::GameObject> Plane;      // template of a guide plane; set with the scene
    std::vector<engine::Ref<engine::GameObject>> Planes;  // the guide plane pool
    glm::vec3 Pos{0.0f};         // pivot cell of the latest computed spot, (column, row, floor), one-based
    glm::vec2 SliderMove{0.0f};  // drag gathered since the last one-cell step, in pixels
    glm::vec2 GirPos{0.0f};      // requested pivot (column, row), one-based
    engine::Ref<engine::GameObject> textCube;  // the point the lid turns about; set with the scene
    engine::Ref<engine::GameObject> lid;       // the box's lid; set with the scene

    static void describe(engine::TypeBuilder<Box>& t) {
        // The scene sets the box's own parts; only the drag's step has an initial value.
        t.absentFields(engine::WhenAbsent::Refused)
            .field("unitLength", &Box::unitLength)
            .field("position", &Box::position)
            .absentFields(engine::WhenAbsent::Warns)
            .field("sensitivity", &Box::sensitivity)
            .absentFields(engine::WhenAbsent::Refused)
            .field("Plane", &Box::Plane)
            .field("textCube", &Box::textCube)
            .field("lid", &Box::lid)
            .method("Init", &Box::Init)
            .method("Clear", &Box::Clear)
            .method("CancelPut", &Box::CancelPut);
    }

    void start() override;
    // The per-frame step: placement by touch or pointer, then the fill ratio, then the lid on W.
    void update() override;

    // --- grid and record (BoxGrid.cpp) ---

    // Occupancy, [floor][column][row], zero-based; 0 free, 1 filled by a packed piece.
    const Grid& m_Box() const { return m_Box_; }
    // The packed pieces, in packing order.
    const std::vector<engine::Ref<engine::GameObject>>& setCube() const { return setCube_; }
    // Per packed piece: its cells as (floor, column, row), zero-based. The tray's record of
    // template numbers (TrayRecord) is the third list kept parallel to these two.
    const std::vector<std::vector<glm::vec3>>& whichCubePos() const { return whichCubePos_; }

    // Builds the box for the current level: a fresh guide pool, the level's sizes, the origin
    // marker, an all-free grid, an empty record, no packed pieces, and the pivot back at (3, 3).
    void Init();
    // Destroys the packed pieces: every child of the box after its three fixed ones.
    void Clear();
    // Filled cells over all cells, 0 to 1; 0 while the grid is empty. Counts them anew.
    float ComputeBox() const;
    // The same share from the count the box keeps as it fills and frees its cells, which is
    // what the frame reads: the grid's cells change only through the box's own operations.
    float filledShare() const;
    // Empties the grid until the next build (the next-level button): it then reads as empty
    // and takes no piece.
    void EmptyGrid();
    // World centre of the cell (column pos.x, row pos.y, floor pos.z). Linear, no bounds.
    glm::vec3 GetPos(glm::vec3 pos) const;
    // (column, row, floor) of a world point, each truncated toward zero.
    glm::vec3 GetColumn_row_floor(glm::vec3 hitPoint) const;
    // The highest filled floor of the stack at (column pos.x, row pos.y); 0 when it has none or
    // lies outside the grid.
    int32_t JudgeFloor(glm::vec2 pos) const;
    // Makes `cube` the held piece's template and shows a fresh copy of it with the model at
    // `whichModel` and `HowManyRadius` clockwise quarter turns. The previous held piece goes.
    void SetCube(engine::GameObject* cube, int32_t HowManyRadius, const std::string& whichModel);
    // Gives up the held piece; nothing happens without one.
    void CancelPut();

    // The tray template number recorded for `packed`; none when it is not a recorded packed
    // piece, or when one of the three lists lacks its entry.
    std::optional<int32_t> TemplateOfPacked(const engine::GameObject& packed) const;
    // Takes a recorded packed piece back out: frees its cells and removes its entry from the
    // three lists. False, with nothing changed, where TemplateOfPacked finds no entry. Leaves the
    // piece's object to the caller.
    bool TakeOut(const engine::GameObject& packed);

    // Whether m_Box is a whole grid of floorNum x columnNum x rowNum cells, all sizes at least 1.
    // Placement does nothing without one (between the next-level button and the next build).
    bool gridReady() const;
    // The value of cell (column, row, floor), one-based; nullopt outside m_Box.
    std::optional<int32_t> cellAt(int column, int row, int floor) const;

    // --- guides (BoxGuides.cpp) ---

    // Red planes just under every bottom cell: the held piece cannot go here.
    void CreateAuxiliaryUI(const std::vector<glm::vec3>& EachPos);
    // Green planes under the bottom cells that will rest on the highest stack beneath the piece,
    // red ones lowered onto the lower stacks where gaps would stay.
    void CreateCouldAuxiliaryUI(const std::vector<glm::vec3>& EachPos, glm::vec2 GirdPos);
    // Sends every guide plane back to the parked position.
    void ParkPlanes();

    // --- placement (BoxPlacement.cpp) ---

    // Touch placement while a finger is down, pointer placement otherwise.
    void OperateChoose();
    // One frame of placement with the pointer.
    void GetPointBySlider();
    // One frame of placement driven by the first touch's phase.
    void GetPointByTouch();

    // The template number in a packed copy's name, "TextCube_" + one or two digits + "(Clone)";
    // nullopt for any other name.
    static std::optional<int32_t> TemplateNumberFromName(const std::string& name);

private:
    friend struct BoxRecordAccess;  // the tests' fixtures build grids and records directly

    // Sets a cell, one-based; false outside m_Box.
    bool setCell(int column, int row, int floor, int32_t value);
    // Frees one recorded cell, given as zero-based (floor, column, row); one outside the grid is
    // skipped.
    void freeRecordedCell(glm::vec3 cell);
    // The tray's record of template numbers, when the scene has a tray that keeps one.
    TrayRecord* trayRecord() const;
    // Where `packed` is in the three lists: its index, and the tray's record that holds the third;
    // none when one of them lacks it.
    struct RecordEntry {
        size_t index;
        TrayRecord* tray;
    };
    std::optional<RecordEntry> recordEntryOf(const engine::GameObject& packed) const;
    // Forgets the reversal part of the drag on each axis that turned round.
    void discardReversedDrag(glm::vec2 drag);
    // Moves the piece in hand with this frame's drag, drops it and shows the guides. False when
    // the spot was rejected (red guides, isPut false): that frame does no release handling.
    bool moveHeldPiece(glm::vec2 drag);
    // Rejects the current spot: red guides and no valid place.
    void rejectSpot(const std::vector<glm::vec3>& cells);
    // Packs the held piece at Pos; a release with nowhere to pack it cancels instead.
    void commitHeldPiece();
    void postCancel();
    // A plain copy of `original` at its world position and rotation, with no parent.
    engine::GameObject* copyAtTemplatePlace(const engine::GameObject& original);
    TextCube* heldPiece() const;
    // `filled` cells over all the sizes name; 0 while the grid is empty.
    float shareOf(long long filled) const;
    Grid m_Box_;
    std::vector<engine::Ref<engine::GameObject>> setCube_;
    std::vector<std::vector<glm::vec3>> whichCubePos_;
    // The cells of m_Box that hold 1, kept by setCell, Init and EmptyGrid.
    int64_t filledCells_ = 0;
};
