// Player input for one frame, in pixels with the origin at the bottom-left corner: touches with
// their phases, the pointer and its primary button, the W and M keys and the screen size. Front ends
// write raw events into the engine's InputQueue between frames; step 1 of the frame turns them
// into this frame's state. Also the gesture helper that reads a finger drag and a mouse drag alike.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class Key { W, M };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // since the previous frame; zero when it began
};

// Raw events as a backend sees them. A press and a release of the same finger or button that
// arrive between two frames are seen in two frames, so no tap is lost.
class InputQueue {
public:
    void touchDown(int fingerId, glm::vec2 position);
    void touchMove(int fingerId, glm::vec2 position);
    void touchUp(int fingerId, glm::vec2 position);
    void touchCancel(int fingerId);
    void pointerMove(glm::vec2 position);
    void buttonDown();
    void buttonUp();
    void keyDown(Key key);
    void keyUp(Key key);
    void setScreenSize(int width, int height);

    struct Event {
        enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, Pointer, ButtonDown, ButtonUp, KeyDown, KeyUp, Screen };
        Kind kind;
        int id = 0;  // finger id, or key, or screen width
        glm::vec2 position{0.0f};
    };

private:
    friend class InputState;
    std::vector<Event> events_;
};

// This frame's input. Read through the static Input facade.
class InputState {
public:
    // Step 1 of the frame: takes the queued events that belong to this frame.
    void beginFrame(InputQueue& queue);

    int touchCount() const { return int(touches_.size()); }
    const Touch& touch(int index) const { return touches_[size_t(index)]; }
    glm::vec2 pointerPosition() const { return pointer_; }
    glm::vec2 pointerDelta() const { return pointer_ - previousPointer_; }
    bool buttonDown() const { return pressedThisFrame_; }
    bool buttonHeld() const { return held_; }
    bool buttonUp() const { return releasedThisFrame_; }
    bool buttonCancelled() const { return cancelledThisFrame_; }
    bool keyHeld(Key key) const { return keys_[size_t(key)]; }
    bool keyPressed(Key key) const { return keys_[size_t(key)] && !keysBefore_[size_t(key)]; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // A press that is not the game's: one on a button of the UI, or one that began outside the
    // game's frame (the side bars of a landscape window). From the frame it is claimed until the
    // frame it ends in, the game reads no finger and no button through Input; this state itself
    // still shows it as it is, to the UI and the recorder.
    void claimPress();
    bool pressClaimed() const { return claimed_; }

private:
    struct Finger {
        int id;
        glm::vec2 position;
        glm::vec2 previous;
        TouchPhase phase;
    };

    std::vector<Finger> fingers_;  // in the order they touched down
    std::vector<Touch> touches_;
    glm::vec2 pointer_{0.0f};
    glm::vec2 previousPointer_{0.0f};
    glm::vec2 mousePosition_{0.0f};
    std::optional<int> primaryFinger_;  // the finger that works the primary button
    bool mouseHeld_ = false;
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool cancelledThisFrame_ = false;  // the primary finger's touch was cancelled: no release
    bool claimed_ = false;
    std::array<bool, 2> keys_{};        // by Key: held at the end of this frame's input
    std::array<bool, 2> keysBefore_{};  // ... and of the last frame's
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
};

// What the game reads of this frame's input. A claimed press (InputState::claimPress) is not
// there: no touch, no button, no drag.
class Input {
public:
    static int touchCount();
    // The i-th finger on the screen, first down first; a touch is still there in the frame it ends.
    static Touch touch(int index);
    static glm::vec2 pointerPosition();
    static bool buttonDown();  // the primary button was pressed this frame
    static bool buttonHeld();  // it is down at the end of this frame's input
    static bool buttonUp();    // it was released this frame (a cancelled touch is no release)
    static bool buttonCancelled();  // the first finger's touch was cancelled this frame
    static bool keyHeld(Key key);
    static bool keyPressed(Key key);  // it went down this frame
    static int screenWidth();
    static int screenHeight();
};

class Gestures {
public:
    // The mean movement of all fingers since the last frame, in pixels; with no finger, the
    // pointer's movement while the primary button is held, so a mouse drag reads as a finger.
    static glm::vec2 screenDelta();
};

}  // namespace engine
