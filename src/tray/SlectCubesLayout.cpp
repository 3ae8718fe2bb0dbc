// The tray's first frame, stocking and emptying it, laying out the row, and hiding the chosen
// piece while the box holds it.
#include <algorithm>
#include <string>

#include "core/GameEvents.h"
#include "pieces/SlectCube.h"
#include "platform/world/MeshRenderer.h"
#include "tray/SlectCubes.h"
#include "tray/TrayHelpers.h"

namespace {

// Half a cell of a piece's footprint, in world units: neighbours keep 0.07 x Length_1 each.
constexpr float kHalfWidthPerCell = 0.07f;

// Where the layout measures a piece from: its pivot, or the piece itself when it has none.
glm::vec3 pivotOf(const engine::GameObject& piece) {
    const auto* shape = piece.getComponent<SlectCube>();
    if (shape && shape->RadiusPoint) return shape->RadiusPoint->transform().position();
    return piece.transform().position();
}

float lengthOf(const engine::GameObject& piece) {
    const auto* shape = piece.getComponent<SlectCube>();
    return shape ? shape->Length_1 : 0.0f;
}

// Shows or hides the meshes of `object` and of its active descendants, leaving "Text..." alone.
void showMeshes(engine::GameObject& object, bool shown) {
    if (auto* renderer = object.getComponent<engine::MeshRenderer>(); renderer && !object.name().starts_with("Text"))
        renderer->enabled = shown;
    for (int i = 0; i < object.transform().childCount(); ++i) {
        engine::GameObject* child = object.transform().child(i);
        if (child && child->activeSelf()) showMeshes(*child, shown);
    }
}

}  // namespace

// --- first frame ---------------------------------------------------------------------------

void SlectCubes::start() {
    // The listeners hold a handle, so a tray that is gone is simply not called.
    const engine::Ref<SlectCubes> self(this);
    events::listen<events::SetVisible>([self](Frame::EventData data) {
        if (SlectCubes* tray = self.get()) tray->SetVisible(std::move(data));
    });
    events::listen<events::SetCubePos>([self](Frame::EventData data) {
        if (SlectCubes* tray = self.get()) tray->SetCubePos(std::move(data));
    });

    // Without a trash can nothing can ever be thrown away.
    TrashCan = scene().find("Trash_Can");

    moveRecod = 0.0f;
    Cubes.clear();
    isRight = false;
    isCoulsDrop = false;
}

// --- stocking ------------------------------------------------------------------------------

void SlectCubes::ReStart() {
    const Level* level = tray::currentLevel();
    HaveWhatCube = level ? level->haveWhichCubes : std::vector<CubeInfo>{};

    transform().setPosition(kHomePosition);
    destroyChildren();

    for (const CubeInfo& info : HaveWhatCube) {
        const engine::GameObject* original =
            engine::Resources::load(std::string(kTrayTemplatePrefix) + std::to_string(info.index));
        if (!original) continue;
        engine::GameObject* piece = addPieceFromTemplate(*original);
        // Each piece takes its class from the level; it picks its model on its own first frame.
        if (piece) piece->getComponent<SlectCube>()->m_CubeClass = info.Whichclass;
    }

    // The record of packed pieces, these template numbers with it, was emptied by the box when it
    // built the level.
    SetCubePos(Frame::EventData{});
    moveRecod = 0.0f;
    // The old pieces still count until the end of the frame; the next step recounts.
    boundByChildren(kRestockBoundPerChild);
}

void SlectCubes::ClearChild() {
    const Level* level = tray::currentLevel();
    HaveWhatCube = level ? level->haveWhichCubes : std::vector<CubeInfo>{};
    destroyChildren();
}

void SlectCubes::destroyChildren() {
    const int count = transform().childCount();
    if (count < 1) return;
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* child = transform().child(i)) scene().destroy(child);
    Cubes.clear();
}

engine::GameObject* SlectCubes::addPieceFromTemplate(const engine::GameObject& original) {
    if (!original.getComponent<SlectCube>()) return nullptr;
    engine::GameObject* piece = scene().instantiate(original);
    piece->transform().setParent(&gameObject(), true);
    piece->transform().setPosition(glm::vec3(0.0f));
    Cubes.emplace_back(piece);
    return piece;
}

void SlectCubes::removeFromRow(const engine::GameObject* piece) {
    std::erase_if(Cubes, [piece](const engine::Ref<engine::GameObject>& entry) { return entry.get() == piece; });
}

void SlectCubes::boundByChildren(float perChild) { maxMoveNum = float(transform().childCount()) * perChild; }

// --- layout --------------------------------------------------------------------------------

void SlectCubes::SetCubePos(Frame::EventData /*data*/) {
    // The box packed the chosen piece: it leaves the row. The handle stays until it reads as none.
    if (engine::GameObject* chosen = ChoiceCube.get()) {
        removeFromRow(chosen);
        scene().destroy(chosen);
    }
    SetCubePos();
}

void SlectCubes::SetCubePos() {
    if (Cubes.empty()) return;
    const glm::vec3 home = transform().position();
    // The row's depth is fixed, not the tray's own z.
    glm::vec3 reference(home.x, home.y, kRowDepth);

    const engine::GameObject* previous = nullptr;
    for (const auto& entry : Cubes) {
        engine::GameObject* piece = entry.get();
        // A piece destroyed by someone else takes no slot.
        if (!piece) continue;
        float slotX = 0.0f;
        if (!previous) {
            slotX = reference.x - cubeSpace;
        } else {
            // Measured from the neighbour's pivot where this pass just put it.
            reference = pivotOf(*previous);
            slotX = reference.x - (kHalfWidthPerCell * lengthOf(*previous) + kHalfWidthPerCell * lengthOf(*piece) + cubeSpace);
        }
        const glm::vec3 slot(slotX, reference.y, reference.z);
        // The piece moves by whatever carries its pivot onto the slot.
        piece->transform().setPosition(piece->transform().position() - (pivotOf(*piece) - slot));
        previous = piece;
    }
}

// --- the chosen piece ----------------------------------------------------------------------

void SlectCubes::SetVisible(Frame::EventData /*data*/) {
    engine::GameObject* chosen = ChoiceCube.get();
    if (!chosen) return;
    if (chosen->transform().childCount() < 1) return;
    // While the box holds it the piece is hidden in the tray; back in select it shows again.
    showMeshes(*chosen, GameManager::Istance().gameState == GameState::select);
}

void SlectCubes::CancelPut() {
    SetVisible(Frame::EventData{});
    ChoiceCube = nullptr;
}
