// Scrolling the tray: a sideways drag in the bottom quarter of the screen moves the row one step
// a frame, and after the release it glides on at a speed chosen from the drag's average speed.
#include <cmath>

#include "platform/engine/Engine.h"
#include "tray/SlectCubes.h"
#include "tray/TrayHelpers.h"

namespace {

// The glide slows down by this many world units per second, every second.
constexpr float kGlideDeceleration = 2.0f;

// The glide's starting speed for a drag whose average speed was v pixels per second.
float glideSpeedFor(float v, float moveSpeed) {
    if (v < 1500.0f) return moveSpeed * 0.25f;
    if (v < 3500.0f) return moveSpeed / 3.0f;
    if (v < 5000.0f) return moveSpeed * 0.5f;
    return moveSpeed;
}

}  // namespace

void SlectCubes::moveAlongOwnX(float distance) {
    transform().setPosition(transform().position() + transform().rotation() * glm::vec3(distance, 0.0f, 0.0f));
}

void SlectCubes::Move() {
    dragStep(engine::Input::buttonDown(), engine::Input::buttonHeld(), engine::Input::buttonUp());
}

void SlectCubes::MoveFinger() {
    // Every frame with a finger down is a held frame, the one in which the first finger lifts too.
    const engine::TouchPhase phase = engine::Input::touch(0).phase;
    dragStep(phase == engine::TouchPhase::Began, engine::Input::touchCount() >= 1, phase == engine::TouchPhase::Ended);
}

void SlectCubes::dragStep(bool pressed, bool held, bool released) {
    const GameState state = GameManager::Istance().gameState;
    // Nothing scrolls while the box holds a piece or a piece is on its way to the trash.
    if (state == GameState::Set || DropOne) return;

    const glm::vec3 pointer = tray::pointer3();
    const float dt = engine::Time::deltaTime();

    if (pressed) {
        LastMousePos = pointer;
        TouchPos = pointer;
        isCouldDragMoveJudge = true;
        isDragMove = false;
    }

    if (held) {
        // A finger or button that is down stops the glide.
        isDragMove = false;
        // Only the bottom quarter of the screen scrolls the tray. Ending here also skips this
        // frame's release, which a lifting finger shares with its last held frame.
        if (pointer.y > float(engine::Input::screenHeight() / 4) && state == GameState::select) return;
        if (std::fabs(TouchPos.x - pointer.x) > fingerTouchedSensitivity) {
            const float step = moveSpeed * dt;
            if (LastMousePos.x < pointer.x) {
                // Toward larger screen x: the tray goes back toward home, not past it.
                if (moveRecod <= 0.0f) return;
                moveAlongOwnX(-step);
                moveRecod -= step;
            } else if (LastMousePos.x > pointer.x) {
                if (moveRecod >= maxMoveNum) return;
                moveAlongOwnX(step);
                moveRecod += step;
            }
            LastMousePos = pointer;
            DownTime += dt;
        }
    }

    if (released) {
        isDragMove = true;
        curSpeed = moveSpeed;
        isRight = TouchPos.x > pointer.x;
        // The glide's speed band comes from the drag's average speed along x; a drag that never
        // scrolled does not glide at all.
        if (DownTime == 0.0f) {
            curSpeed = 0.0f;
        } else {
            const float v = std::fabs(pointer.x - TouchPos.x) / DownTime;
            curSpeed = glideSpeedFor(v, moveSpeed);
        }
        LastMousePos = pointer;
        TouchPos = pointer;
        DownTime = 0.0f;
    }
}

void SlectCubes::DragMove() {
    const float dt = engine::Time::deltaTime();
    // At a bound the glide waits, switched on and at its speed, until the next press.
    if (isRight) {
        if (moveRecod >= maxMoveNum) return;
        moveAlongOwnX(curSpeed * dt);
        moveRecod += curSpeed * dt;
    } else {
        if (moveRecod <= 0.0f) return;
        moveAlongOwnX(-curSpeed * dt);
        moveRecod -= curSpeed * dt;
    }
    curSpeed -= kGlideDeceleration * dt;
    if (curSpeed <= 0.0f) {
        isDragMove = false;
        curSpeed = moveSpeed;
    }
}
