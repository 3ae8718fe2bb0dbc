// Routines and delayed calls: when they run, how they stop, and that they die with their object.
#include "TestSupport.h"

using namespace engine;
using enginetest::journal;
using enginetest::Probe;

namespace {

// Runs routines and delayed calls in a real engine and checks the frame numbers on which they act.
// Each test starts with an Owner object that carries a Probe: routines write letters with the
// frame number into a local vector, and delayed calls reach the journal through Probe::Ping. Time
// moves on when a test calls frames(n, dt), so each due time can be worked out from dt. The random
// number test at the end needs no engine.
class TimeTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        makeEngine();
        object = &Engine::current().scene().createObject("Owner");
        owner = &object->addComponent<Probe>();
        owner->label = "owner";
        // Drops the awake line that addComponent has just written.
        journal().clear();
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) Engine::current().frame(dt);
    }
    // Both point into the scene and must not be used once the object has been destroyed and a
    // frame has ended.
    GameObject* object = nullptr;
    Probe* owner = nullptr;
};

// Writes a letter, waits as asked, writes the next: "a", wait, "b", wait, "c".
Routine letters(std::vector<std::string>& out, float wait) {
    // The last letter is followed by a wait as well, so the routine still counts as running after
    // "c" until one more resume ends the loop. out is held by reference across the waits and must
    // live as long as the routine is resumed.
    for (const char* letter : {"a", "b", "c"}) {
        out.push_back(std::string(letter) + "@" + std::to_string(Time::frameCount()));
        if (wait > 0)
            co_yield WaitSeconds{wait};
        else
            co_yield NextFrame{};
    }
}

TEST_F(TimeTest, ARoutineRunsItsFirstStepAtOnceThenWaitsItsSeconds) {
    std::vector<std::string> out;
    frames(1, 0.05f);  // frame 1
    startRoutine(*owner, "Text", letters(out, 0.1f));
    EXPECT_EQ(out, (std::vector<std::string>{"a@1"}));
    frames(4, 0.05f);  // frames 2..5: 0.1 s have passed at frame 3, 0.2 s at frame 5
    EXPECT_EQ(out, (std::vector<std::string>{"a@1", "b@3", "c@5"}));
    EXPECT_TRUE(Engine::current().routineRunning(*owner, "Text"));  // its last wait ends at frame 7
    frames(2, 0.05f);
    EXPECT_FALSE(Engine::current().routineRunning(*owner, "Text"));
}

TEST_F(TimeTest, WaitsOfOneTwentiethAtSixtyFramesASecondTakeThreeFrames) {
    // 1/60 summed thrice falls a rounding error short of 0.05: it must still count.
    std::vector<std::string> out;
    frames(1, 1.0f / 60);
    startRoutine(*owner, "Text", letters(out, 0.05f));
    frames(6, 1.0f / 60);
    // 1 + 3 = 4 and 4 + 3 = 7. A strict comparison of the summed time would need a fourth frame
    // and give b@5.
    EXPECT_EQ(out, (std::vector<std::string>{"a@1", "b@4", "c@7"}));
}

TEST_F(TimeTest, NextFrameResumesOnTheFollowingFrame) {
    std::vector<std::string> out;
    startRoutine(*owner, "Walk", letters(out, 0));
    // The long frames make no difference: this wait counts frames, not seconds.
    frames(2, 0.5f);
    EXPECT_EQ(out, (std::vector<std::string>{"a@0", "b@1", "c@2"}));
}

TEST_F(TimeTest, StopRoutineEndsOnlyTheNamedOne) {
    std::vector<std::string> text, other;
    startRoutine(*owner, "Text", letters(text, 0));
    startRoutine(*owner, "Other", letters(other, 0));
    // Text keeps the one letter it wrote when it was started, while Other gets that one and two
    // more from the two frames.
    stopRoutine(*owner, "Text");
    stopRoutine(*owner, "Nothing");  // no such routine: nothing happens
    frames(2, 0.1f);
    EXPECT_EQ(text, (std::vector<std::string>{"a@0"}));
    EXPECT_EQ(other.size(), 3u);
}

TEST_F(TimeTest, ARoutineDiesWithItsObject) {
    std::vector<std::string> out;
    startRoutine(*owner, "Text", letters(out, 0));
    // In the first frame the object is still there but already marked, and even then its routine
    // is not resumed.
    Engine::current().scene().destroy(object);
    frames(3, 0.1f);
    EXPECT_EQ(out, (std::vector<std::string>{"a@0"}));
}

TEST_F(TimeTest, ADelayedCallFiresOnceWhenItsTimeHasCome) {
    frames(1, 0.25f);
    // Time is 0.25 s at this point, so the call is due at 0.25 + 0.5 = 0.75 s. The frame after
    // that one would show a second firing.
    invoke(*owner, "Ping", 0.5f);
    frames(4, 0.25f);  // due at 0.75 s: frame 3
    EXPECT_NE(std::find(journal().begin(), journal().end(), "owner.Ping@3"), journal().end());
    EXPECT_EQ(std::count_if(journal().begin(), journal().end(), [](auto& l) { return l.find("Ping") != l.npos; }), 1);
}

TEST_F(TimeTest, ADelayedCallOfZeroSecondsWaitsForTheNextFrame) {
    invoke(*owner, "Ping", 0.0f);
    // The call is not made inside invoke(), which would have written Ping@0.
    frames(1, 0.1f);
    EXPECT_NE(std::find(journal().begin(), journal().end(), "owner.Ping@1"), journal().end());
}

TEST_F(TimeTest, ADelayedCallDoesNotFireOnceItsObjectIsGoneOrCancelled) {
    // Due at 0.2 s, the second frame; the object goes at the end of the first.
    invoke(*owner, "Ping", 0.2f);
    Engine::current().scene().destroy(object);
    frames(5, 0.1f);
    EXPECT_TRUE(std::none_of(journal().begin(), journal().end(), [](auto& l) { return l.find("Ping") != l.npos; }));
}

TEST_F(TimeTest, ADelayedCallOfAnUndeclaredMethodIsRefusedWithALogLine) {
    std::vector<std::string> logged;
    Log::setSink([&](const std::string& line) { logged.push_back(line); });
    // Ping is the only method Probe declares, so the name is refused during this call, while the
    // sink is still in place.
    invoke(*owner, "Pong", 0.1f);
    // The sink refers to the local vector, so it is taken off before that vector goes.
    Log::setSink({});
    EXPECT_EQ(logged, (std::vector<std::string>{"invoke: Probe declares no method Pong"}));
    frames(3, 0.1f);  // and nothing else happens
}

TEST_F(TimeTest, CancelInvokeByName) {
    invoke(*owner, "Ping", 0.2f);
    cancelInvoke(*owner, "Ping");
    frames(5, 0.1f);
    EXPECT_TRUE(std::none_of(journal().begin(), journal().end(), [](auto& l) { return l.find("Ping") != l.npos; }));
}

TEST(RandomTest, TheSameSeedGivesTheSameNumbersWithinTheRange) {
    std::vector<int> first, second;
    Random::seed(42);
    for (int i = 0; i < 200; ++i) first.push_back(Random::range(1, 4));
    Random::seed(42);
    for (int i = 0; i < 200; ++i) second.push_back(Random::range(1, 4));
    EXPECT_EQ(first, second);
    // The upper end is left out: range(1, 4) gives 1, 2 or 3, and the next line checks that each
    // of them turns up.
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](int v) { return v >= 1 && v < 4; }));
    for (int v : {1, 2, 3}) EXPECT_NE(std::find(first.begin(), first.end(), v), first.end());
    EXPECT_EQ(Random::range(5, 5), 5);  // an empty range gives its lower end
    // A reversed range counts as empty and gives its first argument.
    EXPECT_EQ(Random::range(5, 2), 5);
}

}  // namespace
