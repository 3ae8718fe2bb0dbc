#include "platform/engine/Input.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Viewport.h"

namespace engine {

// --- the queue ---------------------------------------------------------------------------------

using Kind = InputQueue::Event::Kind;

void InputQueue::touchDown(int fingerId, glm::vec2 position) { events_.push_back({Kind::TouchDown, fingerId, position}); }
void InputQueue::touchMove(int fingerId, glm::vec2 position) { events_.push_back({Kind::TouchMove, fingerId, position}); }
void InputQueue::touchUp(int fingerId, glm::vec2 position) { events_.push_back({Kind::TouchUp, fingerId, position}); }
void InputQueue::touchCancel(int fingerId) { events_.push_back({Kind::TouchCancel, fingerId, {}}); }
void InputQueue::pointerMove(glm::vec2 position) { events_.push_back({Kind::Pointer, 0, position}); }
void InputQueue::buttonDown() { events_.push_back({Kind::ButtonDown, 0, {}}); }
void InputQueue::buttonUp() { events_.push_back({Kind::ButtonUp, 0, {}}); }
void InputQueue::keyDown(Key key) { events_.push_back({Kind::KeyDown, int(key), {}}); }
void InputQueue::keyUp(Key key) { events_.push_back({Kind::KeyUp, int(key), {}}); }
void InputQueue::setScreenSize(int width, int height) {
    events_.push_back({Kind::Screen, width, {float(height), 0.0f}});
}

// --- one frame's state -------------------------------------------------------------------------

void InputState::beginFrame(InputQueue& queue) {
    // Fingers that ended last frame are gone now; the others start the frame standing still.
    std::erase_if(fingers_, [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });
    for (Finger& f : fingers_) {
        f.previous = f.position;
        f.phase = TouchPhase::Stationary;
    }
    previousPointer_ = pointer_;
    keysBefore_ = keys_;
    // A claim lasts until its press has ended.
    if (!held_) claimed_ = false;
    bool wasMouseHeld = mouseHeld_;
    bool mouseChanged = false;

    // Events apply in order until one would change a finger or the button a second time this
    // frame, or move what was pressed or let go this frame: a press keeps the place it was made
    // and the move after it counts, however quickly it followed. From there on everything waits
    // for the next frame, so order is kept.
    std::vector<InputQueue::Event> later;
    std::vector<int> changed;
    for (const auto& event : queue.events_) {
        if (!later.empty()) {
            later.push_back(event);
            continue;
        }
        auto finger = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == event.id; });
        bool fingerChanged = std::find(changed.begin(), changed.end(), event.id) != changed.end();
        switch (event.kind) {
            case Kind::TouchDown:
                if (finger != fingers_.end()) {
                    finger->position = event.position;
                } else {
                    fingers_.push_back({event.id, event.position, event.position, TouchPhase::Began});
                    changed.push_back(event.id);
                    if (!primaryFinger_) primaryFinger_ = event.id;
                }
                break;
            case Kind::TouchMove:
                if (finger == fingers_.end()) break;
                if (fingerChanged) {
                    later.push_back(event);
                    break;
                }
                finger->position = event.position;
                if (finger->phase == TouchPhase::Stationary) finger->phase = TouchPhase::Moved;
                break;
            case Kind::TouchUp:
            case Kind::TouchCancel:
                if (finger == fingers_.end()) break;
                if (fingerChanged) {
                    later.push_back(event);
                    break;
                }
                if (event.kind == Kind::TouchUp) finger->position = event.position;
                finger->phase = event.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
                changed.push_back(event.id);
                break;
            case Kind::Pointer:
                if (mouseChanged) {
                    later.push_back(event);
                    break;
                }
                mousePosition_ = event.position;
                break;
            case Kind::ButtonDown:
            case Kind::ButtonUp:
                if (mouseChanged) {
                    later.push_back(event);
                    break;
                }
                mouseChanged = mouseHeld_ != (event.kind == Kind::ButtonDown);
                mouseHeld_ = event.kind == Kind::ButtonDown;
                break;
            case Kind::KeyDown:
            case Kind::KeyUp:
                if (event.id >= 0 && size_t(event.id) < keys_.size()) keys_[size_t(event.id)] = event.kind == Kind::KeyDown;
                break;
            case Kind::Screen:
                screenWidth_ = std::max(1, event.id);
                screenHeight_ = std::max(1, int(event.position.x));
                break;
        }
    }
    queue.events_ = std::move(later);

    touches_.clear();
    for (const Finger& f : fingers_)
        touches_.push_back({f.id, f.phase, f.position,
                            f.phase == TouchPhase::Began ? glm::vec2(0.0f) : f.position - f.previous});

    // The first finger down works the pointer and the primary button, as phones do.
    bool touchPressed = false, touchReleased = false, touchCancelled = false;
    if (primaryFinger_) {
        const Finger& primary = *std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == *primaryFinger_; });
        pointer_ = primary.position;
        touchPressed = primary.phase == TouchPhase::Began;
        touchReleased = primary.phase == TouchPhase::Ended;
        touchCancelled = primary.phase == TouchPhase::Canceled;
        if (touchReleased || touchCancelled) primaryFinger_.reset();
    } else if (!fingers_.empty()) {
        pointer_ = fingers_.front().position;
    } else {
        pointer_ = mousePosition_;
    }
    // The pointer stays where the last finger left it until the mouse moves, as on a phone.
    mousePosition_ = pointer_;
    pressedThisFrame_ = touchPressed || (mouseHeld_ && !wasMouseHeld);
    releasedThisFrame_ = touchReleased || (!mouseHeld_ && wasMouseHeld);
    cancelledThisFrame_ = touchCancelled;
    held_ = primaryFinger_.has_value() || mouseHeld_;
    // Beside the game's frame nothing is drawn to press on.
    if (pressedThisFrame_ && !gameViewport(screenWidth_, screenHeight_).contains(pointer_)) claimPress();
}

void InputState::claimPress() {
    if (pressedThisFrame_ || held_ || releasedThisFrame_ || cancelledThisFrame_) claimed_ = true;
}

// --- facades -----------------------------------------------------------------------------------

// The running engine's input; with no engine running, the state of no input on the default screen.
static const InputState& state() {
    static const InputState none;
    return Engine::exists() ? Engine::current().input() : none;
}
// The game's view: a claimed press is not there.
static bool open() { return !state().pressClaimed(); }

int Input::touchCount() { return open() ? state().touchCount() : 0; }
Touch Input::touch(int index) {
    return index >= 0 && index < touchCount() ? state().touch(index) : Touch{};
}
glm::vec2 Input::pointerPosition() { return state().pointerPosition(); }
bool Input::buttonDown() { return open() && state().buttonDown(); }
bool Input::buttonHeld() { return open() && state().buttonHeld(); }
bool Input::buttonUp() { return open() && state().buttonUp(); }
bool Input::buttonCancelled() { return open() && state().buttonCancelled(); }
bool Input::keyHeld(Key key) { return state().keyHeld(key); }
bool Input::keyPressed(Key key) { return state().keyPressed(key); }
int Input::screenWidth() { return state().screenWidth(); }
int Input::screenHeight() { return state().screenHeight(); }

glm::vec2 Gestures::screenDelta() {
    const InputState& input = state();
    if (!open()) return glm::vec2(0.0f);
    if (input.touchCount() > 0) {
        glm::vec2 sum(0.0f);
        for (int i = 0; i < input.touchCount(); ++i) sum += input.touch(i).deltaPosition;
        return sum / float(input.touchCount());
    }
    return input.buttonHeld() ? input.pointerDelta() : glm::vec2(0.0f);
}

}  // namespace engine
