// Input for one frame: touch phases, the pointer and button mirrored from the first finger, and
// the gesture helper's drag.
#include "TestSupport.h"

using namespace engine;

namespace {

// Each test gets its own engine. Touches, keys and sizes are put on queue(), and the static Input
// calls are read after a frame() has taken them in, so a check placed before the frame would still
// see the old state.
class InputTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        makeEngine();
    }
    InputQueue& queue() { return Engine::current().inputQueue(); }
    void frame() { Engine::current().frame(1.0f / 60); }
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesAndIsStillCountedInItsEndingFrame) {
    struct Step {
        std::function<void(InputQueue&)> send;
        int count;
        TouchPhase phase;
        glm::vec2 delta;
        bool down, held, up;
    } steps[] = {
        {[](InputQueue& q) { q.touchDown(1, {100, 200}); }, 1, TouchPhase::Began, {0, 0}, true, true, false},
        {[](InputQueue&) {}, 1, TouchPhase::Stationary, {0, 0}, false, true, false},
        {[](InputQueue& q) { q.touchMove(1, {130, 260}); }, 1, TouchPhase::Moved, {30, 60}, false, true, false},
        {[](InputQueue& q) { q.touchUp(1, {140, 260}); }, 1, TouchPhase::Ended, {10, 0}, false, false, true},
    };
    // The steps build on one another: the finger put down in the first is the one that rests,
    // moves and lifts in the rest, so they can't be reordered. A delta is counted from the last
    // frame's position: {130, 260} less {100, 200} is {30, 60}, and the lift at {140, 260} adds
    // {10, 0}.
    for (const auto& step : steps) {
        step.send(queue());
        frame();
        // This stops the test on a wrong count, because the lines below read touch 0.
        ASSERT_EQ(Input::touchCount(), step.count);
        EXPECT_EQ(Input::touch(0).phase, step.phase);
        EXPECT_EQ(Input::touch(0).deltaPosition, step.delta);
        EXPECT_EQ(Input::pointerPosition(), Input::touch(0).position);
        EXPECT_EQ(Input::buttonDown(), step.down);
        EXPECT_EQ(Input::buttonHeld(), step.held);
        EXPECT_EQ(Input::buttonUp(), step.up);
    }
    // The ended touch lasts one frame; the next one drops it and lowers buttonUp again.
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::buttonUp());
}

TEST_F(InputTest, ATapBetweenTwoFramesIsSeenOverTwoFrames) {
    // Both events wait in the queue before a single frame. Began is reported first and Ended is
    // kept for the next frame, though nothing new is queued in between; otherwise a quick tap
    // would go unseen.
    queue().touchDown(3, {50, 50});
    queue().touchUp(3, {50, 50});
    frame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::buttonDown());
    frame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::buttonUp());

    // The mouse button follows the same rule as the finger: down in one frame, up in the next.
    queue().pointerMove({10, 10});
    queue().buttonDown();
    queue().buttonUp();
    frame();
    EXPECT_TRUE(Input::buttonDown());
    frame();
    EXPECT_TRUE(Input::buttonUp());
}

// A page whose game plays in a worker hands it the moves as they come, two in a frame at times:
// a quick flick's first move must not turn into the place it was pressed.
TEST_F(InputTest, AMoveInThePressesFrameWaitsForTheNextFrame) {
    queue().touchDown(1, {100, 200});
    queue().touchMove(1, {100, 280});
    queue().touchMove(1, {100, 360});
    frame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::touch(0).position, glm::vec2(100, 200));
    frame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::touch(0).deltaPosition, glm::vec2(0, 160));
    queue().touchUp(1, {100, 360});
    frame();
    frame();

    queue().pointerMove({10, 10});
    queue().buttonDown();
    queue().pointerMove({10, 90});
    frame();
    EXPECT_TRUE(Input::buttonDown());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(10, 10));
    frame();
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(10, 90));
}

TEST_F(InputTest, OnlyTheFirstFingerWorksTheButton) {
    queue().touchDown(1, {10, 10});
    frame();
    // The second finger lands a frame later, when the first one's buttonDown is already over, so a
    // true buttonDown here could only come from the second.
    queue().touchDown(2, {500, 500});
    frame();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_FALSE(Input::buttonDown());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(10, 10));
    queue().touchUp(2, {500, 500});
    frame();
    EXPECT_FALSE(Input::buttonUp());
    EXPECT_TRUE(Input::buttonHeld());
    queue().touchUp(1, {12, 10});
    frame();
    EXPECT_TRUE(Input::buttonUp());
}

TEST_F(InputTest, ScreenDeltaReadsFingersAndAMouseDragAlike) {
    // Two fingers: the mean of their movements.
    queue().touchDown(1, {100, 100});
    queue().touchDown(2, {300, 100});
    frame();
    queue().touchMove(1, {110, 140});
    queue().touchMove(2, {330, 100});
    frame();
    // The movements are {10, 40} and {30, 0}; their sum halved is {20, 20}.
    EXPECT_EQ(Gestures::screenDelta(), glm::vec2(20, 20));
    queue().touchUp(1, {110, 140});
    queue().touchUp(2, {330, 100});
    // The first frame still counts the lifted fingers as ended touches and the second removes
    // them, which leaves the mouse alone for the part below.
    frame();
    frame();

    // The mouse: its movement counts only while the button is held.
    queue().pointerMove({200, 200});
    frame();
    queue().pointerMove({220, 180});
    frame();
    EXPECT_EQ(Gestures::screenDelta(), glm::vec2(0, 0));
    queue().buttonDown();
    // The press gets a frame without movement, so the next delta is purely the drag: {260, 150}
    // less {220, 180} is {40, -30}.
    frame();
    queue().pointerMove({260, 150});
    frame();
    EXPECT_EQ(Gestures::screenDelta(), glm::vec2(40, -30));
    queue().buttonUp();
    frame();
    queue().pointerMove({300, 300});
    frame();
    EXPECT_EQ(Gestures::screenDelta(), glm::vec2(0, 0));
}

TEST_F(InputTest, KeysAndScreenSize) {
    EXPECT_EQ(Input::screenWidth(), 1080);
    queue().keyDown(Key::W);
    queue().setScreenSize(390 * 3, 844 * 3);
    frame();
    EXPECT_TRUE(Input::keyHeld(Key::W));
    EXPECT_EQ(Input::screenHeight(), 2532);
    queue().keyUp(Key::W);
    frame();
    EXPECT_FALSE(Input::keyHeld(Key::W));
}

// M is pressed in the frame it goes down only; W, held meanwhile, is a key of its own.
TEST_F(InputTest, AKeyIsPressedOnlyInTheFrameItGoesDown) {
    struct Step {
        std::function<void(InputQueue&)> send;
        bool mHeld, mPressed, wHeld, wPressed;
    } steps[] = {
        {[](InputQueue& q) { q.keyDown(Key::W); }, false, false, true, true},
        {[](InputQueue& q) { q.keyDown(Key::M); }, true, true, true, false},
        {[](InputQueue&) {}, true, false, true, false},
        {[](InputQueue& q) { q.keyUp(Key::M); }, false, false, true, false},
        {[](InputQueue& q) { q.keyDown(Key::M); q.keyUp(Key::W); }, true, true, false, false},
    };
    // Key state carries over from step to step. In the last one M counts as pressed again because
    // the step before released it, and W goes up in that same frame.
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].send(queue());
        frame();
        EXPECT_EQ(Input::keyHeld(Key::M), steps[i].mHeld) << "step " << i;
        EXPECT_EQ(Input::keyPressed(Key::M), steps[i].mPressed) << "step " << i;
        EXPECT_EQ(Input::keyHeld(Key::W), steps[i].wHeld) << "step " << i;
        EXPECT_EQ(Input::keyPressed(Key::W), steps[i].wPressed) << "step " << i;
    }
}

}  // namespace

// In a landscape window the portrait game stands in the middle: a press on the bars beside it
// lands on nothing drawn, and the game does not see it, nor its drag, until it ends.
TEST_F(InputTest, APressBesideTheGamesFrameIsNotTheGames) {
    queue().setScreenSize(1280, 720);
    for (const float x : {100.0f, 1200.0f}) {
        queue().touchDown(1, {x, 200});
        frame();
        EXPECT_EQ(Input::touchCount(), 0) << x;
        EXPECT_FALSE(Input::buttonDown()) << x;
        queue().touchMove(1, {640, 260});  // into the frame, still the same press
        frame();
        EXPECT_EQ(Gestures::screenDelta(), glm::vec2(0.0f)) << x;
        EXPECT_FALSE(Input::buttonHeld()) << x;
        queue().touchUp(1, {640, 260});
        frame();
        EXPECT_FALSE(Input::buttonUp()) << x;
    }
    queue().touchDown(1, {640, 200});
    frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::buttonDown());
}

// A cancelled touch is no release: the button goes up without a click or a lift.
TEST_F(InputTest, ACancelledTouchEndsThePressWithoutARelease) {
    queue().touchDown(1, {100, 200});
    frame();
    queue().touchCancel(1);
    frame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::buttonUp());
    EXPECT_TRUE(Input::buttonCancelled());
    EXPECT_FALSE(Input::buttonHeld());
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::buttonCancelled());
}
