// The recorder: the script it writes, played back, gives the same input frame for frame, with the
// same frame times; and what the script cannot say is written the way the recorder promises.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "platform/headless/Replay.h"
#include "platform/headless/ReplayRecorder.h"

using namespace engine;

namespace {

// What the game reads of one frame's input.
struct Seen {
    // The defaulted comparison is exact, also for floats, so frame times and positions must come
    // through the script's text without losing a bit.
    float dt;
    int touches;
    TouchPhase phase;
    glm::vec2 touchAt;
    glm::vec2 pointer;
    bool down, held, up, cancelled, keyW;
    bool operator==(const Seen&) const = default;
};

// Without a touch a default Touch fills the fields, so two touchless frames compare equal there,
// and touch(0) is asked for only when there is one.
Seen see(float dt, const InputState& input) {
    const Touch first = input.touchCount() > 0 ? input.touch(0) : Touch{};
    return {dt, input.touchCount(), first.phase, first.position, input.pointerPosition(), input.buttonDown(),
            input.buttonHeld(), input.buttonUp(), input.buttonCancelled(), input.keyHeld(Key::W)};
}

// GoogleTest prints a Seen through this when a comparison fails; otherwise it would show raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "dt " << s.dt << " touches " << s.touches << " phase " << int(s.phase) << " at " << s.touchAt.x << ","
               << s.touchAt.y << " pointer " << s.pointer.x << "," << s.pointer.y << " down/held/up/cancelled " << s.down
               << s.held << s.up << s.cancelled << " W " << s.keyW;
}

struct Frame {
    float dt;
    // Called before the frame begins, to queue what happened since the last one; null means
    // nothing happened.
    std::function<void(InputQueue&)> events;
};

struct Played {
    std::vector<Seen> frames;
    std::string script;
};

// The frames as a player made them, with the recorder watching.
Played playLive(const std::vector<Frame>& frames) {
    // One queue and one state serve the whole run, because a finger or button that is down has to
    // stay down over the frames that follow.
    InputQueue queue;
    InputState input;
    ReplayRecorder recorder("seed 1\nscreen 1080 1920");
    Played played;
    for (const Frame& frame : frames) {
        // Calling an empty std::function throws, and still() makes its frames with one.
        if (frame.events) frame.events(queue);
        input.beginFrame(queue);
        // The recorder reads the state, not the queue, so it has to come after beginFrame; it then
        // sees just what see() notes on the next line.
        recorder.recordFrame(frame.dt, input);
        played.frames.push_back(see(frame.dt, input));
    }
    played.script = recorder.text();
    return played;
}

// The recorded script, played back by the replay player.
std::vector<Seen> playBack(const std::string& script) {
    std::string error;
    auto parsed = ReplayScript::parse(script, error);
    EXPECT_TRUE(parsed) << error << "\n" << script;
    // An ASSERT cannot be used in a function that returns a value. The empty result makes the
    // caller's frame count check fail instead.
    if (!parsed) return {};
    // No hooks are passed: these recordings hold pixel points and neither object paths nor waits
    // for a condition, so the player has nothing to look up.
    ReplayPlayer player(*parsed, nullptr);
    InputQueue queue;
    InputState input;
    std::vector<Seen> frames;
    // next() queues the input of one frame and must come before beginFrame, in the same order as
    // the live run.
    while (player.next(queue) == ReplayPlayer::State::Running) {
        input.beginFrame(queue);
        frames.push_back(see(player.frameTime(), input));
    }
    // The loop also ends when the player fails, so the final state tells a finished script from a
    // broken one.
    EXPECT_EQ(player.state(), ReplayPlayer::State::Done) << player.error();
    return frames;
}

// A recording made at this step needs no dt line, as the header test shows, so playback without
// one has to run at exactly this float.
constexpr float kFrame = 1.0f / 60.0f;

std::vector<Frame> still(int count, float dt = kFrame) { return std::vector<Frame>(size_t(count), Frame{dt, nullptr}); }

// Takes the left side by value, so a chain of + builds one run of frames in playing order and
// leaves its operands alone.
std::vector<Frame> operator+(std::vector<Frame> a, const std::vector<Frame>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Frame> at(float dt, std::function<void(InputQueue&)> events) { return {Frame{dt, std::move(events)}}; }

TEST(ReplayRecorderTest, WhatItWritesPlaysBackAsTheSameInputFrameForFrame) {
    struct Case {
        const char* what;
        std::vector<Frame> frames;
    } cases[] = {
        {"a tap, then a drag by touch that rests and moves on",
         still(3) + at(kFrame, [](InputQueue& q) { q.touchDown(7, {540.25f, 160.5f}); }) +
             at(kFrame, [](InputQueue& q) { q.touchUp(7, {540.25f, 160.5f}); }) + still(2) +
             at(kFrame, [](InputQueue& q) { q.touchDown(3, {100, 200}); }) +
             at(kFrame, [](InputQueue& q) { q.touchMove(3, {100, 230}); }) + still(4) +
             at(kFrame, [](InputQueue& q) {
                 // Two moves fall into one frame, but the script has one command for a frame, so a
                 // single point must reproduce what the game saw.
                 q.touchMove(3, {150, 260});
                 q.touchMove(3, {201.125f, 331});
             }) +
             at(kFrame, [](InputQueue& q) { q.touchUp(3, {202, 331}); }) + still(1)},
        {"the mouse moving with the button up, pressing, dragging and letting go",
         at(kFrame, [](InputQueue& q) { q.pointerMove({10, 20}); }) + still(2) +
             at(kFrame, [](InputQueue& q) {
                 // A move and a press in the same frame fit one command, since the script's mouse
                 // down carries its own point.
                 q.pointerMove({30, 40});
                 q.buttonDown();
             }) +
             at(kFrame, [](InputQueue& q) { q.pointerMove({60, 90}); }) + still(1) +
             at(kFrame, [](InputQueue& q) { q.buttonUp(); }) + at(kFrame, [](InputQueue& q) { q.pointerMove({0, 0}); })},
        {"a press and a release between two frames, seen in two frames",
         at(kFrame, [](InputQueue& q) {
             // The finger is already up again when the frame begins. The input state spreads this
             // over two frames, and the recording must do the same for the game to see both the
             // press and the release.
             q.touchDown(1, {300, 300});
             q.touchUp(1, {300, 300});
         }) + still(2)},
        {"frame times that change from frame to frame, as a browser's clock gives them",
         still(2, 0.0166f) + at(0.0171234f, [](InputQueue& q) { q.touchDown(2, {5, 5}); }) + still(1, 0.1f) +
             at(0.0333333f, [](InputQueue& q) { q.touchUp(2, {5, 5}); }) + still(3, kFrame)},
        {"a touch that the system cancels after a move, and a tap after it",
         at(kFrame, [](InputQueue& q) { q.touchDown(1, {10, 10}); }) + at(kFrame, [](InputQueue& q) { q.touchMove(1, {10, 50}); }) +
             at(kFrame, [](InputQueue& q) { q.touchCancel(1); }) + still(2) +
             at(kFrame, [](InputQueue& q) { q.touchDown(3, {20, 20}); }) + at(kFrame, [](InputQueue& q) { q.touchUp(3, {20, 20}); })},
        {"the W key held over some frames", at(kFrame, [](InputQueue& q) { q.keyDown(Key::W); }) + still(5) +
                                                at(kFrame, [](InputQueue& q) { q.keyUp(Key::W); }) + still(1)},
    };
    for (const Case& c : cases) {
        const Played live = playLive(c.frames);
        const std::vector<Seen> replayed = playBack(live.script);
        // Must stop the test here: the loop below indexes both lists by the same i.
        ASSERT_EQ(replayed.size(), live.frames.size()) << c.what << "\n" << live.script;
        for (size_t i = 0; i < replayed.size(); ++i)
            EXPECT_EQ(replayed[i], live.frames[i]) << c.what << ": frame " << i + 1 << "\n" << live.script;
    }
}

TEST(ReplayRecorderTest, TheHeaderComesFirstAsCommentsAndStillFramesBecomeOneWait) {
    // Gives 40 + 1 + 3 frames. In the last three the finger is still down but does nothing new, so
    // they are a plain wait 3, which keeps held input held.
    const Played live = playLive(still(40) + at(kFrame, [](InputQueue& q) { q.touchDown(1, {1, 2}); }) + still(3));
    EXPECT_EQ(live.script, "# seed 1\n# screen 1080 1920\nwait 40\ntouch down 1 2\nwait 3\n");
}

// The one-finger, one-command-a-frame script cannot say everything a phone does; the recorder
// keeps the game's main line and says where it had to give way.
TEST(ReplayRecorderTest, WhatTheScriptCannotSayIsWrittenAsPromised) {
    // These cases compare the script's text and not the replayed input, which can differ from the
    // live one: a second finger's frames, for example, turn into part of a wait.
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        const char* script;  // after the header
    } cases[] = {
        {"only the first finger down is followed",
         at(kFrame, [](InputQueue& q) { q.touchDown(1, {10, 10}); }) +
             at(kFrame, [](InputQueue& q) { q.touchDown(2, {500, 500}); }) +
             at(kFrame, [](InputQueue& q) { q.touchMove(2, {600, 600}); }) + at(kFrame, [](InputQueue& q) { q.touchUp(1, {10, 10}); }),
         "touch down 10 10\nwait 2\ntouch up 10 10\n"},
        {"the W key in a frame that has a touch waits for the next free frame",
         at(kFrame, [](InputQueue& q) {
             // Frame 1 is taken by the touch, so the key goes into frame 2, the first still one,
             // and only frame 3 is left for wait 1. The script keeps its three frames, with the
             // key one frame late.
             q.touchDown(1, {10, 10});
             q.keyDown(Key::W);
         }) + still(2),
         "touch down 10 10\nkey W down\nwait 1\n"},
        {"a new screen size is a note",
         at(kFrame, [](InputQueue& q) { q.touchDown(1, {10, 10}); }) +
             at(kFrame, [](InputQueue& q) { q.setScreenSize(1920, 1080); }),
         "touch down 10 10\n# the screen became 1920 x 1080 here\nwait 1\n"},
    };
    for (const Case& c : cases) {
        const std::string script = playLive(c.frames).script;
        // The two header lines are the recorder's constructor text from playLive, each turned into
        // a comment.
        EXPECT_EQ(script, std::string("# seed 1\n# screen 1080 1920\n") + c.script) << c.what;
    }
}

}  // namespace
