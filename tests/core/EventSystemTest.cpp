// The event bus: delivery by name in posting order, one event per name until the dispatch, and
// what handlers may and may not do while the dispatch runs.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/EventSystem.h"
#include "core/GameEvents.h"
#include "platform/engine/Engine.h"

using Frame::EventData;
using Frame::EventSystem;
using Frame::EventType;
using Frame::Evevt;
using Frame::Listener;

namespace {

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override { newGame(); }
    // Handlers point at this test's locals: they go with the engine.
    void TearDown() override { engine_.reset(); }

    // A new engine is a new game, with a bus of its own: nothing queued, no listener.
    void newGame() {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(engine::onDiskConfig(CORE_FIXTURE_ASSETS, 1));
    }
    std::unique_ptr<engine::Engine> engine_;

    static EventSystem& bus() { return EventSystem::Instance(); }

    // A listener under `name` that notes the name and the data it was handed.
    bool listen(const std::string& name, EventType type = EventType::SetCube) {
        return bus().AddListener(Listener(
            type,
            [this, name](EventData data) {
                heard.push_back(name);
                received.push_back(std::move(data));
            },
            name));
    }
    static bool post(const std::string& name, EventType type = EventType::SetCube) {
        return bus().AddEvent(Evevt(type, name));
    }

    std::vector<std::string> heard;
    std::vector<EventData> received;
};

TEST_F(EventSystemTest, DeliversInPostingOrderAndEmptiesTheQueue) {
    // Registered in one order, posted in another: the posting order wins.
    for (const char* name : {"SetCube", "CanclePut", "SetCubeReact", "SetCubePos"}) ASSERT_TRUE(listen(name));
    ASSERT_TRUE(post("SetCubePos"));
    ASSERT_TRUE(post("SetCube"));
    ASSERT_TRUE(post("SetCubeReact"));
    ASSERT_TRUE(post("CanclePut"));

    bus().Update();
    EXPECT_EQ(heard, (std::vector<std::string>{"SetCubePos", "SetCube", "SetCubeReact", "CanclePut"}));

    heard.clear();
    bus().Update();
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(post("SetCube"));  // the name is free again
    bus().Update();
    EXPECT_EQ(heard, std::vector<std::string>{"SetCube"});
}

TEST_F(EventSystemTest, ASecondPostOfAQueuedNameIsDroppedAndTheFirstKeepsItsData) {
    ASSERT_TRUE(listen("SetCube"));
    Evevt first(EventType::SetCube, "SetCube");
    first.data = {.Num = 3, .Num2 = -2, .m_Bool = true, .str = "Beach/Beach/Model_3", .CubeClass = Cubeclass::BadItem};
    Evevt second(EventType::SetCube, "SetCube");
    second.data.Num = 9;
    second.data.str = "Work/Work/Model_1";

    EXPECT_TRUE(bus().AddEvent(first));
    EXPECT_FALSE(bus().AddEvent(second));
    bus().Update();

    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Num, 3);
    EXPECT_EQ(received[0].Num2, -2);
    EXPECT_TRUE(received[0].m_Bool);
    EXPECT_EQ(received[0].str, "Beach/Beach/Model_3");
    EXPECT_EQ(received[0].CubeClass, Cubeclass::BadItem);
}

TEST_F(EventSystemTest, AnEventWithNothingFilledInCarriesZeros) {
    ASSERT_TRUE(listen("CanclePut"));
    ASSERT_TRUE(post("CanclePut"));
    bus().Update();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Num, 0);
    EXPECT_EQ(received[0].Num2, 0);
    EXPECT_FALSE(received[0].m_Bool);
    EXPECT_EQ(received[0].str, "");
    EXPECT_EQ(received[0].CubeClass, Cubeclass::Beach);
}

TEST_F(EventSystemTest, NamesDecideDeliveryTypesDoNot) {
    struct Case {
        const char* posted;
        EventType postedType;
        const char* listener;
        EventType listenerType;
        bool delivered;
    };
    const Case cases[] = {
        {"NextLevel", EventType::NectLevel, "NextLevel", EventType::NectLevel, true},
        {"NextLevel", EventType::NectLevel, "NextLevel", EventType::GameStart, true},
        {"NectLevel", EventType::NectLevel, "NextLevel", EventType::NectLevel, false},
        {"nextlevel", EventType::NectLevel, "NextLevel", EventType::NectLevel, false},
        {"NextLevel ", EventType::NectLevel, "NextLevel", EventType::NectLevel, false},
        {"Next", EventType::NectLevel, "NextLevel", EventType::NectLevel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("posted \"") + c.posted + "\" to listener \"" + c.listener + "\"");
        newGame();
        heard.clear();
        ASSERT_TRUE(listen(c.listener, c.listenerType));
        ASSERT_TRUE(post(c.posted, c.postedType));
        bus().Update();
        EXPECT_EQ(heard.size(), c.delivered ? 1u : 0u);
    }
}

TEST_F(EventSystemTest, AListenerRegisteredAfterThePostStillReceivesIt) {
    ASSERT_TRUE(post("GameStartPlay", EventType::GameStartPlay));
    ASSERT_TRUE(listen("GameStartPlay", EventType::GameStartPlay));
    bus().Update();
    EXPECT_EQ(heard, std::vector<std::string>{"GameStartPlay"});
}

TEST_F(EventSystemTest, AnEventNobodyListensToIsDiscardedAtTheDispatch) {
    ASSERT_TRUE(listen("SetCube"));
    ASSERT_TRUE(post("Nobody"));
    ASSERT_TRUE(post("SetCube"));
    bus().Update();
    EXPECT_EQ(heard, std::vector<std::string>{"SetCube"});

    ASSERT_TRUE(listen("Nobody"));  // too late: it was dropped, not kept
    bus().Update();
    EXPECT_EQ(heard, std::vector<std::string>{"SetCube"});
}

TEST_F(EventSystemTest, OneListenerPerNameAndRemovalByNameOrByListener) {
    int firstCalls = 0;
    int secondCalls = 0;
    Listener first(EventType::GameAgain, [&](EventData) { ++firstCalls; }, "GameAgain");
    EXPECT_TRUE(bus().AddListener(first));
    EXPECT_FALSE(bus().AddListener(Listener(EventType::GameAgain, [&](EventData) { ++secondCalls; }, "GameAgain")));
    post("GameAgain");
    bus().Update();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);

    EXPECT_TRUE(bus().DeleteListener(first));
    EXPECT_FALSE(bus().DeleteListener(first));
    EXPECT_FALSE(bus().DeleteListener("GameAgain"));
    post("GameAgain");
    bus().Update();
    EXPECT_EQ(firstCalls, 1);

    EXPECT_TRUE(bus().AddListener(Listener(EventType::GameAgain, [&](EventData) { ++secondCalls; }, "GameAgain")));
    ASSERT_TRUE(listen("BegainPlay"));
    EXPECT_TRUE(bus().DeleteListener(std::string("GameAgain")));
    post("GameAgain");
    post("BegainPlay");
    bus().Update();
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(heard, std::vector<std::string>{"BegainPlay"});  // the other listener stays
    EXPECT_FALSE(bus().DeleteListener("NeverRegistered"));
}

// While the dispatch runs, the listener table stays as it was and posts wait for the next dispatch.
TEST_F(EventSystemTest, HandlersCannotChangeTheListenersAndTheirPostsWaitForTheNextDispatch) {
    std::vector<std::string> steps;
    bool added = true;
    bool deleted = true;
    bool reposted = false;
    ASSERT_TRUE(bus().AddListener(Listener(
        EventType::SetCube,
        [&](EventData) {
            steps.push_back("SetCube");
            added = bus().AddListener(Listener(EventType::SetVisible, [&](EventData) { steps.push_back("late"); }, "late"));
            deleted = bus().DeleteListener("SetCube");
            reposted = bus().AddEvent(Evevt(EventType::SetCube, "SetCube"));
            bus().AddEvent(Evevt(EventType::CanclePut, "CanclePut"));
            bus().Update();  // a nested dispatch does nothing
        },
        "SetCube")));
    ASSERT_TRUE(bus().AddListener(Listener(EventType::CanclePut, [&](EventData) { steps.push_back("CanclePut"); }, "CanclePut")));

    post("SetCube");
    bus().Update();
    EXPECT_EQ(steps, std::vector<std::string>{"SetCube"});
    EXPECT_FALSE(added);
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(reposted);

    // The handler is still registered and the posts it made come now, in their order.
    bus().Update();
    EXPECT_EQ(steps, (std::vector<std::string>{"SetCube", "SetCube", "CanclePut"}));
    EXPECT_FALSE(bus().AddEvent(Evevt(EventType::SetCube, "SetCube")));  // queued again by that run
}

TEST_F(EventSystemTest, AListenerWithoutACallbackTakesItsNameButIsNeverCalled) {
    EXPECT_TRUE(bus().AddListener(Listener(EventType::SetVisible, nullptr, "SetVisible")));
    EXPECT_FALSE(listen("SetVisible"));
    ASSERT_TRUE(listen("SetCubePos"));
    post("SetVisible");
    post("SetCubePos");
    bus().Update();
    EXPECT_EQ(heard, std::vector<std::string>{"SetCubePos"});
}

// The typed helpers post and listen under the names the rest of the game and its content use, and
// add nothing to the bus's rules: a post carries its data, and a second post of a queued name is
// dropped as any other.
template <class E>
void expectTypedUnder(const char* name, std::vector<std::string>& heard, std::vector<EventData>& received) {
    SCOPED_TRACE(name);
    EXPECT_STREQ(E::kName, name);
    heard.clear();
    ASSERT_TRUE(events::listen<E>([&heard, &received, name](EventData data) {
        heard.push_back(name);
        received.push_back(std::move(data));
    }));
    EXPECT_FALSE(events::listen<E>([](EventData) {}));  // one listener a name, as on the bus
    if constexpr (!E::kNeverPosted) {
        ASSERT_TRUE(events::post<E>({.Num = 7, .Num2 = 2, .str = "Party/Hat"}));
        EXPECT_FALSE(events::post<E>());
    } else {
        ASSERT_TRUE(EventSystem::Instance().AddEvent(Evevt(E::kType, name)));
    }
    EventSystem::Instance().Update();
    EXPECT_EQ(heard, std::vector<std::string>{name});
    if constexpr (!E::kNeverPosted) {
        EXPECT_EQ(received.back().Num, 7);
        EXPECT_EQ(received.back().str, "Party/Hat");
    }
}

TEST_F(EventSystemTest, TheTypedHelpersUseTheGamesEventNamesAndTheBussRules) {
    expectTypedUnder<events::SetCube>("SetCube", heard, received);
    expectTypedUnder<events::CanclePut>("CanclePut", heard, received);
    expectTypedUnder<events::SetVisible>("SetVisible", heard, received);
    expectTypedUnder<events::SetCubePos>("SetCubePos", heard, received);
    expectTypedUnder<events::GameStart>("GameStart", heard, received);
    expectTypedUnder<events::GameStartPlay>("GameStartPlay", heard, received);
    expectTypedUnder<events::NextLevel>("NextLevel", heard, received);
    expectTypedUnder<events::GameAgain>("GameAgain", heard, received);
    expectTypedUnder<events::BegainPlay>("BegainPlay", heard, received);
    expectTypedUnder<events::SetCubeReact>("SetCubeReact", heard, received);
}

}  // namespace
