// The keyed timers: when one-shot and repeating timers fire as frames of a given length go by,
// the order of a sweep, and registration while a sweep runs.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TimerMgr.h"
#include "platform/engine/Engine.h"

namespace {

class TimerMgrTest : public ::testing::Test {
protected:
    void SetUp() override { newGame(); }
    void TearDown() override { engine_.reset(); }  // callbacks point at this test's locals
    // A new engine is a new game, with an empty timer table.
    void newGame() {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(engine::onDiskConfig(CORE_FIXTURE_ASSETS, 1));
    }
    static TimerMgr& timers() { return TimerMgr::Instance(); }
    // One frame of `dt` seconds, then the sweep, as the game manager's tick runs it.
    void sweep(float dt) {
        engine_->frame(dt);
        timers().Update();
    }

private:
    std::unique_ptr<engine::Engine> engine_;
};

struct FiringCase {
    const char* label;
    ETimerType type;
    float period;
    float frame;
    // How often the callback ran in each sweep, one digit a sweep.
    const char* firings;
};

TEST_F(TimerMgrTest, FiresWhenTheAccumulatedTimeReachesThePeriodAndStartsAgainFromZero) {
    const FiringCase cases[] = {
        // 0.5, 1.0 >= 1.0: fires, and is gone afterwards.
        {"one-shot 1 s at 0.5 s frames", ETimerType::OneShot, 1.0f, 0.5f, "01000"},
        // 0.4, 0.8, 1.2 -> fire and reset, 0.4, ...: every third sweep, not every 2.5 frames.
        {"repeating 1 s at 0.4 s frames", ETimerType::Repeated, 1.0f, 0.4f, "0010010"},
        // The part of a long frame beyond the period is dropped: once a sweep.
        {"repeating 1 s at 3 s frames", ETimerType::Repeated, 1.0f, 3.0f, "111"},
        {"repeating 1 s at 1 s frames", ETimerType::Repeated, 1.0f, 1.0f, "111"},
        {"repeating 0 s", ETimerType::Repeated, 0.0f, 0.25f, "111"},
        {"repeating -1 s", ETimerType::Repeated, -1.0f, 0.25f, "111"},
        {"one-shot 0 s", ETimerType::OneShot, 0.0f, 0.25f, "100"},
        {"repeating 0.5 s in frames of no time", ETimerType::Repeated, 0.5f, 0.0f, "000"},
    };
    for (const FiringCase& c : cases) {
        SCOPED_TRACE(c.label);
        newGame();
        int calls = 0;
        ASSERT_TRUE(timers().AddTimer(Timer("t", c.period, c.type, [&] { ++calls; })));
        std::string firings;
        for (size_t i = 0; c.firings[i] != '\0'; ++i) {
            calls = 0;
            sweep(c.frame);
            firings += std::to_string(calls);
        }
        EXPECT_EQ(firings, c.firings);
    }
}

TEST_F(TimerMgrTest, AFiredOneShotLeavesTheTableSoItsKeyIsFreeAgain) {
    int calls = 0;
    ASSERT_TRUE(timers().OneShot("once", 0.5f, [&] { ++calls; }));
    sweep(0.25f);
    EXPECT_FALSE(timers().OneShot("once", 0.5f, [&] { ++calls; }));  // still waiting
    sweep(0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timers().DeleteTimer("once"));
    EXPECT_TRUE(timers().OneShot("once", 0.5f, [&] { ++calls; }));
}

TEST_F(TimerMgrTest, ATakenKeyIsRefusedAndTheRegisteredTimerKeepsItsProgress) {
    std::vector<std::string> fired;
    ASSERT_TRUE(timers().Repeated("k", 1.0f, [&] { fired.push_back("original"); }));
    sweep(0.5f);
    EXPECT_FALSE(timers().AddTimer(Timer("k", 1.0f, ETimerType::Repeated, [&] { fired.push_back("newcomer"); })));
    EXPECT_FALSE(timers().OneShot("k", 0.1f, [&] { fired.push_back("newcomer"); }));
    EXPECT_FALSE(timers().Repeated("k", 0.1f, [&] { fired.push_back("newcomer"); }));
    sweep(0.5f);  // 1.0 s since it was registered: had it restarted, it would wait another half second
    EXPECT_EQ(fired, std::vector<std::string>{"original"});
}

TEST_F(TimerMgrTest, TimersFireInRegistrationOrderAndADeletedOneNoMore) {
    std::vector<std::string> fired;
    for (const char* key : {"c", "a", "b"})
        ASSERT_TRUE(timers().Repeated(key, 0.0f, [&fired, key] { fired.push_back(key); }));
    ASSERT_TRUE(timers().OneShot("d", 1.0f, [&] { fired.push_back("d"); }));
    sweep(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"c", "a", "b"}));

    EXPECT_TRUE(timers().DeleteTimer("a"));
    EXPECT_FALSE(timers().DeleteTimer("a"));
    EXPECT_TRUE(timers().DeleteTimer("d"));  // a one-shot deleted before its time never fires
    EXPECT_FALSE(timers().DeleteTimer("never"));
    fired.clear();
    sweep(1.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"c", "b"}));
}

// The table stays as it is while the sweep walks it: callbacks that try to change it are refused.
TEST_F(TimerMgrTest, CallbacksCannotRegisterOrDeleteTimersDuringTheSweep) {
    int selfCalls = 0;
    int spawnCalls = 0;
    bool registered = true;
    bool deletedSelf = true;
    bool deletedOther = true;
    ASSERT_TRUE(timers().Repeated("self", 0.0f, [&] {
        ++selfCalls;
        registered = timers().OneShot("spawn", 0.0f, [&] { ++spawnCalls; });
        deletedSelf = timers().DeleteTimer("self");
        deletedOther = timers().DeleteTimer("other");
        timers().Update();  // a nested sweep does nothing
    }));
    int otherCalls = 0;
    ASSERT_TRUE(timers().Repeated("other", 0.0f, [&] { ++otherCalls; }));

    sweep(0.1f);
    sweep(0.1f);
    EXPECT_FALSE(registered);
    EXPECT_FALSE(deletedSelf);
    EXPECT_FALSE(deletedOther);
    EXPECT_EQ(selfCalls, 2);
    EXPECT_EQ(otherCalls, 2);
    EXPECT_EQ(spawnCalls, 0);
    EXPECT_TRUE(timers().OneShot("spawn", 0.0f, [&] { ++spawnCalls; }));  // after the sweep it is fine
}

TEST_F(TimerMgrTest, ATimerWithoutACallbackStillRunsItsCourse) {
    ASSERT_TRUE(timers().OneShot("empty", 0.5f, nullptr));
    sweep(0.5f);
    EXPECT_TRUE(timers().OneShot("empty", 0.5f, nullptr));  // it fired and left
}

}  // namespace
