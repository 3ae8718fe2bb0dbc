// The tray on the scene object "Cubes": the row of pieces at the bottom of the screen. It owns
// stocking and laying out the row, scrolling it, the gesture test that picks, marks and drags its
// pieces, turning and throwing them away, and putting packed pieces back into the row.
// Does not place pieces in the box (the box does) nor react to a packed piece (the level flow does).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "box/TrayRecord.h"
#include "core/EventSystem.h"
#include "core/GameTypes.h"
#include "platform/objects/GameObject.h"
#include "platform/world/Physics.h"

class SlectCubes : public TrayRecord {
public:
    static constexpr const char* kTypeName = "SlectCubes";
    using ComponentKinds = engine::Kinds<SlectCubes, TrayRecord>;

    // Where ReStart puts the tray: its home position.
    static constexpr glm::vec3 kHomePosition{0.58f, 1.6f, 0.58f};
    // The depth every pivot of the row is lined up at, whatever the tray's own z.
    static constexpr float kRowDepth = 0.58f;
    // The tray pieces themselves (the parents of their collision shapes) live on this layer.
    static constexpr int kTrayPieceLayer = 7;
    // How far a ray from the camera looks for pieces, the table or packed pieces.
    static constexpr float kRayLength = 10000.0f;
    // The scroll bound per child of the tray: as the per-frame step sets it, and as stocking, a
    // discard and a put-back set it until the next step.
    static constexpr float kFrameBoundPerChild = 0.2f;
    static constexpr float kRestockBoundPerChild = 0.22f;
    // Tray templates are "Prefabs/SelectCube/TextCube_" followed by their number.
    static constexpr const char* kTrayTemplatePrefix = "Prefabs/SelectCube/TextCube_";

    // --- set with the scene ---
    float cubeSpace = 0.0f;  // extra distance between neighbouring pieces, world units
    float moveSpeed = 0.0f;  // scroll speed, world units per second
    // --- kept by the tray ---
    float maxMoveNum = 0.0f;  // upper bound of moveRecod
    float moveRecod = 0.0f;   // how far the tray has scrolled from home along its own x; 0 at home
    // --- set with the scene: layer masks (bit 1 << layer) ---
    uint32_t CubeMask = 0;  // the tray pieces' collision shapes
    uint32_t SetMask = 0;   // the collision shapes of the pieces packed in the box
    uint32_t Table = 0;     // the surface a piece is dragged over toward the trash can
    // --- kept by the tray ---
    std::vector<CubeInfo> HaveWhatCube;  // the current level's pieces
    // SetCubes() (from TrayRecord): the template number of every packed piece, in packing order;
    // the box keeps it.
    float fingerTouchedSensitivity = 100.0f;  // pixels along x from the press beyond which a drag scrolls
    bool isCoulsDrop = false;  // the piece dragged toward the trash touches the trash can (set by Trash_Can)

    static void describe(engine::TypeBuilder<SlectCubes>& t) {
        t.absentFields(engine::WhenAbsent::Warns)
            .field("cubeSpace", &SlectCubes::cubeSpace)
            .field("moveSpeed", &SlectCubes::moveSpeed)
            .field("CubeMask", &SlectCubes::CubeMask)
            .field("SetMask", &SlectCubes::SetMask)
            .field("Table", &SlectCubes::Table)
            .field("fingerTouchedSensitivity", &SlectCubes::fingerTouchedSensitivity)
            .method("ReStart", &SlectCubes::ReStart)
            .method("ClearChild", &SlectCubes::ClearChild)
            .method("SetCubePos", static_cast<void (SlectCubes::*)()>(&SlectCubes::SetCubePos))
            .method("CancelPut", &SlectCubes::CancelPut)
            .method("DiscardProps", &SlectCubes::DiscardProps)
            .method("GetBackCube", &SlectCubes::GetBackCube);
    }

    // First frame: listens for "SetVisible" and "SetCubePos", finds the trash can, scrolls home.
    void start() override;
    // The per-frame step: the gesture test, the drag, the cancel zone, hiding the chosen piece,
    // the drag toward the trash can and the glide. Idle while input is off.
    void update() override;

    // --- stocking and layout (SlectCubesLayout.cpp) ---

    // Stocks the tray for the current level: home position, one piece per CubeInfo with its
    // class, an empty record, the row laid out, scrolled home. A level naming a template that
    // does not exist gets no piece for it.
    void ReStart();
    // Destroys every piece of the tray. The record, the scroll and the position stay.
    void ClearChild();
    // Drops the chosen piece (the box has packed it, or a put-back came), then lays the row out.
    // The "SetCubePos" handler; the data is not read.
    void SetCubePos(Frame::EventData data);
    // Lines the pieces' pivots up along the tray's -x, each half its neighbour's width plus half
    // its own plus cubeSpace from the one before, all at the first slot's height and depth 0.58.
    void SetCubePos();
    // Shows the chosen piece's meshes in state select and hides them otherwise; objects whose
    // names begin with "Text" keep their setting. The data is not read.
    void SetVisible(Frame::EventData data);
    // The box gave the held piece up: the chosen piece is shown again and stays in its slot.
    void CancelPut();

    // --- picking (SlectCubesPick.cpp) ---

    // Hands the piece whose shape the ray hit to the box: posts "SetCube" with its template
    // index, turns and model, makes it the chosen piece and the state Set.
    void Choice(const engine::RaycastHit& hitInfo);

    // --- turning, discarding, putting back (SlectCubesDiscard.cpp) ---

    // One frame of the drag toward the trash can: the dragged piece slides over the table under
    // the pointer, 0.045 above it.
    void DiscardProps();
    // Turns the tray piece `hitInfo` by a quarter turn. Nothing for an object that is no tray piece.
    void Radius(engine::GameObject* hitInfo);
    // The put-back, in a frame in which the primary button went down over a packed piece that
    // the record holds: its cells are freed, it leaves the box and the record, and a fresh copy
    // of its tray template joins the end of the row.
    void GetBackCube();

    // --- what the tray keeps to itself, read-only (tests and the trace) ---
    const std::vector<engine::Ref<engine::GameObject>>& cubes() const { return Cubes; }
    engine::GameObject* choiceCube() const { return ChoiceCube.get(); }
    engine::GameObject* radiusOne() const { return RadiusOne.get(); }
    engine::GameObject* dropOne() const { return DropOne.get(); }
    engine::GameObject* trashCan() const { return TrashCan.get(); }
    glm::vec3 touchPos() const { return TouchPos; }
    glm::vec3 lastMousePos() const { return LastMousePos; }
    bool gliding() const { return isDragMove; }
    bool glidingRight() const { return isRight; }
    float glideSpeed() const { return curSpeed; }
    float downTime() const { return DownTime; }
    bool glideAllowed() const { return isCouldDragMoveJudge; }

private:
    // --- scrolling (SlectCubesScroll.cpp) ---

    // The drag step with the pointer, and its touch twin.
    void Move();
    void MoveFinger();
    // The drag step itself, for whichever input drives it this frame.
    void dragStep(bool pressed, bool held, bool released);
    // One frame of the glide after a release.
    void DragMove();
    // Moves the tray along its own x axis.
    void moveAlongOwnX(float distance);

    // --- picking ---

    // The gesture test with the pointer, and its touch twin.
    void SelectCube();
    void SelectCubeByTouch();
    // How the press ends this frame: not at all, lifted by the player, or cancelled by the system.
    enum class Release { None, Lifted, Cancelled };
    // The gesture test for one frame: the hold test with the frame's move `flick` in pixels (pick,
    // downward) and the movement `stillness` (still press), then the release sequence.
    void gestureTest(bool holdTest, glm::vec2 flick, glm::vec2 stillness, Release release);
    // The tray piece whose collision shape is under the screen point `pixel`, with the hit; none
    // elsewhere. Beside its shapes a piece also takes presses in a thumb-sized square around its
    // middle; a press there is a hit on its first shape.
    std::optional<engine::RaycastHit> pieceUnder(glm::vec2 pixel) const;

    // --- turning and discarding ---

    // Release: a piece pressed without moving and let go at exactly the pressed x turns.
    void turnStep();
    // Release: the piece dragged onto the trash can is thrown away, and she reacts to its class.
    void discardStep();
    // Her reaction to a thrown-away piece of class c.
    void moodOfDiscarded(Cubeclass c);

    // --- shared ---

    // Rereads the bound as (number of children) x perChild; every child counts, also one that is
    // being destroyed.
    void boundByChildren(float perChild);
    // A copy of a tray template as the last child of the tray, keeping its world placement and
    // then moved to the world origin, appended to the row. nullptr, and nothing made, for a
    // template that carries no SlectCube.
    engine::GameObject* addPieceFromTemplate(const engine::GameObject& original);
    void removeFromRow(const engine::GameObject* piece);
    // Every piece of the tray goes; the row is emptied.
    void destroyChildren();

    std::vector<engine::Ref<engine::GameObject>> Cubes;  // the row, entry 0 next to the tray's origin
    glm::vec3 LastMousePos{0.0f};                       // pointer at the previous scroll frame
    engine::Ref<engine::GameObject> ChoiceCube;         // handed to the box, until packed or cancelled
    bool isDragMove = false;                            // the glide runs
    bool isRight = false;                               // the glide goes toward the tray's +x
    float curSpeed = 0.0f;                              // glide speed, world units per second
    float DownTime = 0.0f;                              // seconds of scrolling drag since the last release
    bool isCouldDragMoveJudge = true;                   // false from a drag toward the trash until the next press
    glm::vec3 TouchPos{0.0f};                           // pointer at the last press and the last release
    engine::Ref<engine::GameObject> RadiusOne;          // pressed without moving: turns on release
    engine::Ref<engine::GameObject> DropOne;            // dragged toward the trash can
    engine::Ref<engine::GameObject> TrashCan;           // found on the first frame
};
