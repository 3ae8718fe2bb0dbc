// Turning a tray piece with a tap, dragging one over the table into the trash can (and her
// reaction to what was thrown away), and putting a packed piece back into the row.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "box/Box.h"
#include "core/GameSounds.h"
#include "core/SceneSetup.h"
#include "pieces/Model.h"
#include "pieces/SlectCube.h"
#include "pieces/TextCube.h"
#include "platform/log/Log.h"
#include "platform/motion/Animator.h"
#include "platform/world/Physics.h"
#include "tray/SlectCubes.h"
#include "tray/TrayHelpers.h"

namespace {

// A dragged piece slides this far above the table.
constexpr float kAboveTable = 0.045f;
// Over the trash can it rides this much lower than it would over a table at the top of the can's
// shape: its own shape still dips into the can's, so the can keeps feeling it.
constexpr float kDipIntoTheCan = 0.02f;

// The top of the trash can's shape where `point` lies over it (in x and z); none beside it.
std::optional<float> trashCanTopOver(const engine::GameObject& can, glm::vec3 point) {
    const auto* shape = can.getComponent<engine::BoxCollider>();
    if (!shape) return std::nullopt;
    const glm::vec3 middle = shape->worldCenter(), half = 0.5f * shape->size * can.transform().lossyScale();
    if (std::fabs(point.x - middle.x) > half.x || std::fabs(point.z - middle.z) > half.z) return std::nullopt;
    return middle.y + half.y;
}
// Throwing away what she likes, or what she did not want thrown away, costs this much mood;
// throwing away a bad item earns as much.
constexpr int32_t kDiscardMood = 2;

// The prop model's class tag on the piece or, depth first, on its active descendants.
const Model* modelOf(const engine::GameObject& object) {
    if (const auto* model = object.getComponent<Model>()) return model;
    for (int i = 0; i < object.transform().childCount(); ++i) {
        const engine::GameObject* child = object.transform().child(i);
        if (!child || !child->activeSelf()) continue;
        if (const Model* found = modelOf(*child)) return found;
    }
    return nullptr;
}

// Her animation controller: the Animator on the scene setup's GirdFriend.
engine::Animator* girlfriendAnimator(engine::Scene& scene) {
    const SceneSetup* setup = SceneSetup::find(scene);
    if (!setup || !setup->GirdFriend) return nullptr;
    return setup->GirdFriend->getComponent<engine::Animator>();
}

void fireGirlTrigger(engine::Scene& scene, const char* trigger) {
    if (engine::Animator* animator = girlfriendAnimator(scene)) animator->setTrigger(trigger);
}

}  // namespace

// --- turning -------------------------------------------------------------------------------

void SlectCubes::turnStep() {
    // TouchPos still holds the press: the gesture test runs before the drag step rewrites it.
    engine::GameObject* piece = RadiusOne.get();
    if (!piece || GameManager::Istance().gameState != GameState::select) return;
    if (engine::Input::pointerPosition().x != TouchPos.x) return;
    if (auto* shape = piece->getComponent<SlectCube>()) shape->Radius();
}

void SlectCubes::Radius(engine::GameObject* hitInfo) {
    if (!hitInfo) return;
    if (auto* shape = hitInfo->getComponent<SlectCube>()) shape->Radius();
}

// --- the drag toward the trash can ---------------------------------------------------------

void SlectCubes::DiscardProps() {
    engine::GameObject* dragged = DropOne.get();
    if (!dragged) return;
    if (const auto hit = tray::rayThroughPointer(Table, kRayLength)) {
        glm::vec3 at = hit->point + glm::vec3(0.0f, kAboveTable, 0.0f);
        // Over the trash can the piece rides on its rim, whole in sight, instead of sinking into
        // the bin: the player sees what is about to be thrown away.
        if (const engine::GameObject* can = TrashCan.get())
            if (const auto top = trashCanTopOver(*can, at)) at.y = std::max(at.y, *top + kAboveTable - kDipIntoTheCan);
        dragged->transform().setPosition(at);
    }
    isDragMove = false;
}

void SlectCubes::discardStep() {
    engine::GameObject* dragged = DropOne.get();
    if (!isCoulsDrop || !dragged) return;

    playSound(engine(), GameSound::Trash);  // in it goes, then she reacts
    // A piece that shows no prop model has no class to react to: it is thrown away in silence.
    if (const Model* model = modelOf(*dragged)) moodOfDiscarded(model->m_Class);

    removeFromRow(dragged);
    // It sinks and shrinks, still a child of the tray, and is gone three seconds later.
    if (auto* shape = dragged->getComponent<SlectCube>())
        shape->DropFunc();
    else
        scene().destroy(dragged);
    isCoulsDrop = false;
    boundByChildren(kRestockBoundPerChild);
}

void SlectCubes::moodOfDiscarded(Cubeclass c) {
    GameManager& game = GameManager::Istance();
    const Level* level = tray::currentLevel();
    const bool favoured = level && c == level->LevelClass;
    // Both lines can come, in this order, when her favoured class is BadItem itself.
    if (c == Cubeclass::DropUnHappyProp || favoured) {
        engine::Log::line("女朋友极度生气");
        fireGirlTrigger(scene(), "VaryUnHappy");
        game.moodOfGirgFriend -= kDiscardMood;
    }
    if (c == Cubeclass::BadItem) {
        engine::Log::line("女朋友非常高兴");
        fireGirlTrigger(scene(), "Clap");
        game.moodOfGirgFriend += kDiscardMood;
    }
}

// --- putting a packed piece back -----------------------------------------------------------

void SlectCubes::GetBackCube() {
    if (!engine::Input::buttonDown() || GameManager::Istance().gameState == GameState::Set) return;

    const auto hit = tray::rayThroughPointer(SetMask, kRayLength);
    if (!hit || !hit->object) return;
    engine::GameObject* packed = hit->object->transform().parent();
    if (!packed) return;

    engine::GameObject* boxObject = scene().find("Box");
    Box* box = boxObject ? boxObject->getComponent<Box>() : nullptr;
    if (!box) return;
    // Between the next-level button and the next build the grid is empty: nothing to take out.
    if (!box->gridReady()) return;

    // Only a piece in the box's packing record comes back, as the tray template it was made from.
    const std::optional<int32_t> templateNumber = box->TemplateOfPacked(*packed);
    if (!templateNumber) return;
    // Without its tray template the piece could not come back: it stays where it is.
    const engine::GameObject* original =
        engine::Resources::load(std::string(kTrayTemplatePrefix) + std::to_string(*templateNumber));
    if (!original || !original->getComponent<SlectCube>()) return;

    engine::Log::line("放回来");
    playSound(engine(), GameSound::PutBack);
    // The prop it was packed with, read off the packed piece itself before it goes: the copy that
    // comes back shows the same model and so carries the same class.
    const TextCube* packedShape = packed->getComponent<TextCube>();
    const bool showsAModel = packedShape && packedShape->loadedModel();
    const std::string packedModel = showsAModel ? packedShape->whichKindModel : std::string();
    const Cubeclass packedClass = showsAModel ? packedShape->getObjectClass() : Cubeclass::General;
    // It goes at the end of the frame; the box frees its cells and drops its record entry now.
    scene().destroy(packed);
    box->TakeOut(*packed);

    // The new piece keeps its template's turns; a piece packed without a model keeps its
    // template's class and model kind too, and draws its model on its first frame.
    if (engine::GameObject* back = addPieceFromTemplate(*original); back && showsAModel)
        back->getComponent<SlectCube>()->KeepModel(packedModel, packedClass);
    SetCubePos(Frame::EventData{});
    boundByChildren(kRestockBoundPerChild);
}
