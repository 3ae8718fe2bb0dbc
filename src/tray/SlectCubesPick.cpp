// The tray's per-frame step and the gesture test on a tray piece: an upward flick picks the
// piece, a still press marks it for a quarter turn, a downward flick starts dragging it toward
// the trash can; every release resolves the marks and lays the row out again.
#include <cmath>
#include <limits>

#include "core/GameEvents.h"
#include "pieces/SlectCube.h"
#include "platform/engine/Viewport.h"
#include "tray/SlectCubes.h"
#include "tray/TrayHelpers.h"

namespace {

// A flick is a frame's movement of more than this many pixels up or down.
constexpr float kFlickPixels = 10.0f;
// A downward flick leans less than this many pixels sideways.
constexpr float kDownwardLean = 5.0f;
// A thumb covers about 44 CSS pixels. The game's frame is 360 CSS pixels wide on the narrowest
// phone it is made for, so this share of the frame's width is a thumb or more on every phone.
constexpr float kThumbShareOfFrameWidth = 44.0f / 360.0f;

// Where the piece's collision shapes show on screen: the box around their projected corners, and
// the first of them. None for a piece without shapes.
struct OnScreen {
    engine::Rect bounds;
    engine::BoxCollider* first = nullptr;
};
std::optional<OnScreen> onScreen(const engine::GameObject& piece, const engine::Camera& camera) {
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    engine::BoxCollider* first = nullptr;
    for (int i = 0; i < piece.transform().childCount(); ++i) {
        auto* shape = piece.transform().child(i)->getComponent<engine::BoxCollider>();
        if (!shape || !shape->gameObject().activeInHierarchy()) continue;
        if (!first) first = shape;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
            const glm::vec2 at(camera.worldToScreen(shape->transform().transformPoint(shape->center + sign * shape->size * 0.5f)));
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
    }
    if (!first) return std::nullopt;
    return OnScreen{{low.x, low.y, high.x - low.x, high.y - low.y}, first};
}

}  // namespace

// --- the per-frame step --------------------------------------------------------------------

void SlectCubes::update() {
    GameManager& game = GameManager::Istance();
    if (game.gameState == GameState::Dontoperate) return;

    // Every child counts, the chosen piece and a falling one too.
    boundByChildren(kFrameBoundPerChild);

    if (engine::Input::touchCount() >= 1) {
        SelectCubeByTouch();
        MoveFinger();
    } else {
        SelectCube();
        Move();
    }

    // A piece on its way to the trash keeps the tray from gliding until the next press.
    if (!isCouldDragMoveJudge) isDragMove = false;

    // Bringing the pointer back to the tray gives the held piece up; the bus keeps one post a
    // dispatch, so lingering there cancels once.
    if (engine::Input::pointerPosition().y < float(engine::Input::screenHeight() / 8) &&
        game.gameState == GameState::Set)
        events::post<events::CanclePut>();

    SetVisible(Frame::EventData{});
    if (TrashCan) DiscardProps();
    if (isDragMove && !DropOne) DragMove();
}

// --- the gesture test ----------------------------------------------------------------------

void SlectCubes::SelectCube() {
    // A mouse flick reads as a finger's: the gesture helper follows the pointer while it is held.
    const glm::vec2 delta = engine::Gestures::screenDelta();
    gestureTest(engine::Input::buttonHeld() && GameManager::Istance().gameState == GameState::select, delta, delta,
                engine::Input::buttonUp() ? Release::Lifted : Release::None);
}

void SlectCubes::SelectCubeByTouch() {
    const engine::Touch first = engine::Input::touch(0);
    const Release release = first.phase == engine::TouchPhase::Ended      ? Release::Lifted
                            : first.phase == engine::TouchPhase::Canceled ? Release::Cancelled
                                                                          : Release::None;
    gestureTest(GameManager::Istance().gameState == GameState::select, first.deltaPosition,
                engine::Gestures::screenDelta(), release);
}

std::optional<engine::RaycastHit> SlectCubes::pieceUnder(glm::vec2 pixel) const {
    const auto hit = tray::rayThrough(pixel, CubeMask, kRayLength);
    // A tray piece's shapes sit on its direct children; any other shape is not a piece.
    const engine::GameObject* hitPiece = hit && hit->object ? hit->object->transform().parent() : nullptr;
    if (hitPiece && !hitPiece->getComponent<SlectCube>()) hitPiece = nullptr;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return hitPiece ? hit : std::nullopt;

    // A thumb is wider than a piece of one cell: a thumb-sized square around each piece's middle
    // takes presses too. Of the pieces whose shape or square holds the press, the one whose
    // middle is nearest along the row has it, so no press lands on two pieces, and neighbours a
    // thumb apart keep their whole squares.
    const float reach = 0.5f * kThumbShareOfFrameWidth * engine::gameViewport().width;
    std::optional<engine::RaycastHit> chosen;
    float nearest = std::numeric_limits<float>::max();
    for (const auto& ref : Cubes) {
        const engine::GameObject* piece = ref.get();
        if (!piece || !piece->activeInHierarchy() || !piece->getComponent<SlectCube>()) continue;
        const auto shown = onScreen(*piece, *camera);
        if (!shown) continue;
        const glm::vec2 away = glm::abs(pixel - shown->bounds.center());
        const bool inSquare = away.x <= reach && away.y <= reach;
        if ((!inSquare && piece != hitPiece) || away.x >= nearest) continue;
        nearest = away.x;
        chosen = piece == hitPiece ? *hit
                                   : engine::RaycastHit{.point = shown->first->worldCenter(),
                                                        .object = &shown->first->gameObject(),
                                                        .collider = shown->first};
    }
    return chosen;
}

void SlectCubes::gestureTest(bool holdTest, glm::vec2 flick, glm::vec2 stillness, Release release) {
    // A picked piece is out until the box packs it or gives it back. In the frame after a pick
    // the state may still read select, because the box takes the piece only at the dispatch that
    // follows the state's refresh; a second pick then would leave the first one hidden in the row
    // for good. So while the chosen piece is out the tray acts as if the box held it.
    // A cancelled touch is no gesture: the system took the finger, not the player.
    if (holdTest && !ChoiceCube && release != Release::Cancelled) {
        // The piece is the one under the point where this frame's move began: a quick flick has
        // carried the finger off the piece by the end of the frame.
        if (const auto hit = pieceUnder(engine::Input::pointerPosition() - flick)) {
            engine::GameObject* piece = hit->object->transform().parent();
            // The flick's speed, as the movement of a sixtieth of a second, so that it picks alike
            // on a 60, 90 or 120 Hz screen.
            const glm::vec2 d = flick / engine::Time::sixtieths();
            // Upward and steeper than 45 degrees picks; leaning toward larger x only below 10
            // pixels (the sign counts: a lean toward smaller x is never too far).
            if (d.y > kFlickPixels && d.x < kFlickPixels && d.y > std::fabs(d.x)) {
                Choice(*hit);
            } else if (stillness == glm::vec2(0.0f)) {
                // A still press marks the piece for a quarter turn.
                RadiusOne = piece;
            } else if (d.y < -kFlickPixels && std::fabs(d.x) < kDownwardLean && !DropOne) {
                // The first downward flick of a press starts the drag toward the trash can.
                DropOne = piece;
                isCouldDragMoveJudge = false;
            }
        }
    }

    if (release != Release::None) {
        // A cancelled touch turns and throws away nothing, and its marks go with it.
        if (release == Release::Lifted) turnStep();
        RadiusOne = nullptr;
        if (release == Release::Lifted) discardStep();
        DropOne = nullptr;
        // Every release lays the row out: a piece dragged but not thrown away goes back to its slot.
        SetCubePos();
    }
}

void SlectCubes::Choice(const engine::RaycastHit& hitInfo) {
    if (!hitInfo.object) return;
    engine::GameObject* piece = hitInfo.object->transform().parent();
    const SlectCube* shape = piece ? piece->getComponent<SlectCube>() : nullptr;
    if (!shape) return;

    events::post<events::SetCube>({.Num = shape->whichCube, .Num2 = shape->HowMonyRadius, .str = shape->whichKindModel});

    ChoiceCube = piece;
    GameManager::Istance().gameState = GameState::Set;
    RadiusOne = nullptr;
}
