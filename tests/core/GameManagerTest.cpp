// The game manager: the pass check, the tick's order, Init, and the screen stack over real
// templates from the fixture assets.
#include <cmath>
#include <limits>
#include <ostream>

#include "CoreTestSupport.h"

using coretest::CoreTest;
using coretest::levelWithThreshold;
using engine::GameObject;
using engine::Ref;

namespace {

// These are template paths as addUI takes them. The part after the last slash is the screen's
// name, and the pushed copy is called that name plus "(Clone)", which is why the tests spell one
// screen in both ways.
constexpr const char* kNextLevel = "Prefabs/UIs/Pel_NextLevel";
constexpr const char* kTalk = "Prefabs/UIs/TalkUI";
constexpr const char* kStart = "Prefabs/UIs/Btn_GameStart";

// --- pass check ------------------------------------------------------------------------------

struct PassCase {
    // Becomes the test's name through the generator at the end of the suite, so each label must be
    // unique and hold only characters that GoogleTest allows in a name.
    const char* label;
    float fill;
    float threshold;
    bool opens;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// PassCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.label; }

class PassCheckTest : public CoreTest, public ::testing::WithParamInterface<PassCase> {};
class GameManagerTest : public CoreTest {};

// --- the current level's entry -----------------------------------------------------------------

// Every per-level table is read through one rule: level N is entry N - 1, and a number outside
// 1..size names nothing, whatever the table holds.
TEST_F(GameManagerTest, TheCurrentLevelIsEntryNMinusOneOfAnyTableAndNothingOutsideIt) {
    const std::vector<std::string> lines{"one", "two", "three"};
    struct Case {
        // The two extreme values guard the order of the lookup: subtracting 1 from the smallest
        // int32_t overflows, so the range has to be checked before the index is worked out.
        int32_t whichLevel;
        const char* line;  // nullptr: no entry
    } cases[] = {{1, "one"},     {3, "three"}, {0, nullptr}, {-1, nullptr}, {4, nullptr},
                 {std::numeric_limits<int32_t>::min(), nullptr}, {std::numeric_limits<int32_t>::max(), nullptr}};
    GameManager& gm = GameManager::Istance();
    // As many levels as there are lines, so one expectation per case serves both lookups.
    gm.levels = {levelWithThreshold(0.1f), levelWithThreshold(0.2f), levelWithThreshold(0.3f)};
    for (const Case& c : cases) {
        SCOPED_TRACE("whichLevel " + std::to_string(c.whichLevel));
        gm.whichLevel = c.whichLevel;
        const std::string* line = gm.ForCurrentLevel(lines);
        const Level* level = gm.CurrentLevel();
        // These two are ASSERTs because the lines below dereference what was returned.
        ASSERT_EQ(line != nullptr, c.line != nullptr);
        ASSERT_EQ(level != nullptr, c.line != nullptr);
        if (!c.line) continue;
        EXPECT_EQ(*line, c.line);
        // Compares addresses: the lookup hands back a pointer into the table itself, not a copy.
        // For level 3 that is &levels[2].
        EXPECT_EQ(level, &gm.levels[size_t(c.whichLevel) - 1]);
    }
    // A level number that was good for three entries names nothing in an empty table, since the
    // size comes from the table passed in and not from gm.levels.
    gm.whichLevel = 1;
    EXPECT_EQ(gm.ForCurrentLevel(std::vector<int>{}), nullptr);
}

TEST_P(PassCheckTest, OpensTheNextLevelScreenOnlyStrictlyAboveTheCurrentLevelsThreshold) {
    const PassCase& c = GetParam();
    // Only level 2 carries the threshold under test; the others would decide the case the other way.
    GameObject& root = initWithLevels({levelWithThreshold(0.99f), levelWithThreshold(c.threshold),
                                       levelWithThreshold(0.0f)});
    GameManager& gm = GameManager::Istance();
    // Set after initWithLevels, which leaves the level number at 1; set before it, the check would
    // read the 0.99 entry.
    gm.whichLevel = 2;
    gm.nowHowMuchFull = c.fill;

    gm.Update();

    EXPECT_EQ(gm.CheckIsTop("Pel_NextLevel"), c.opens);
    // The child list also shows that a closed case left no half-made screen under the root.
    EXPECT_EQ(childNames(root), c.opens ? std::vector<std::string>{"Pel_NextLevel(Clone)"} : std::vector<std::string>{});
}

// Every ordered comparison with NaN is false, so "fill > threshold" stays shut for a NaN on either
// side. The same check written as "not (fill <= threshold)" would open the screen.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The boundary is tested from both sides: 0.5 against 0.5 stays shut, while the very next float,
// about 0.50000006, opens. With a threshold of 0 an empty box still does not pass, because 0 is
// not above 0.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, PassCheckTest,
    ::testing::Values(PassCase{"Equal", 0.5f, 0.5f, false},
                      PassCase{"OneStepAbove", std::nextafter(0.5f, 1.0f), 0.5f, true},
                      PassCase{"Below", 0.25f, 0.5f, false},
                      PassCase{"Full", 1.0f, 0.5f, true},
                      PassCase{"EmptyBoxZeroThreshold", 0.0f, 0.0f, false},
                      PassCase{"NaNFill", kNaN, 0.5f, false},
                      PassCase{"NaNThreshold", 1.0f, kNaN, false}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.label); });

TEST_F(GameManagerTest, PassCheckIsNotLatchedButNeverStacksACopyOnItself) {
    GameObject& root = initWithLevels({levelWithThreshold(0.5f)});
    GameManager& gm = GameManager::Istance();
    gm.nowHowMuchFull = 0.75f;

    // All three ticks find 0.75 above 0.5 and ask for the screen. The first push succeeds; the
    // later ones are refused because the top screen's name already begins with "Pel_NextLevel".
    for (int tick = 0; tick < 3; ++tick) gm.Update();
    ASSERT_EQ(childNames(root), std::vector<std::string>{"Pel_NextLevel(Clone)"});
    Ref<GameObject> first = gm.GetTopUI();

    // Taken off while the box is still full enough: the next tick opens a new one.
    EXPECT_TRUE(gm.ReMoveUI(first));
    // The screen leaves the stack at once, although its object lives on until the frame ends. That
    // gap is what lets the next tick push a second copy while the first still exists.
    EXPECT_FALSE(gm.GetTopUI());
    gm.Update();
    Ref<GameObject> second = gm.GetTopUI();
    ASSERT_TRUE(second);
    EXPECT_FALSE(second == first);
    // Dereferencing first is still valid here because no frame has ended since the removal. After
    // the frame below, the Ref reads as empty.
    EXPECT_TRUE(first->destroying());

    engine().frame(0.02f);
    EXPECT_FALSE(first);
    EXPECT_EQ(childNames(root), std::vector<std::string>{"Pel_NextLevel(Clone)"});
    EXPECT_TRUE(gm.GetTopUI() == second);
}

TEST_F(GameManagerTest, PassCheckWithALevelNumberOutsideTheTableOpensNothing) {
    struct Case {
        int whichLevel;
        size_t tableSize;
    };
    // The last case is a valid-looking level 1 with no levels at all. In the others each entry has
    // threshold 0 against a fill of 1, so picking any entry by mistake would open the screen and
    // show up.
    for (Case c : {Case{0, 3}, Case{-1, 3}, Case{4, 3}, Case{1, 0}}) {
        SCOPED_TRACE("whichLevel " + std::to_string(c.whichLevel) + ", " + std::to_string(c.tableSize) + " levels");
        // Each case starts from a new game so that nothing carries over. The manager is fetched
        // after this call, since a reference taken earlier would belong to the previous game.
        newGame();
        GameObject& root = initWithLevels(std::vector<Level>(c.tableSize, levelWithThreshold(0.0f)));
        GameManager& gm = GameManager::Istance();
        gm.whichLevel = c.whichLevel;
        gm.nowHowMuchFull = 1.0f;
        gm.Update();
        EXPECT_FALSE(gm.GetTopUI());
        EXPECT_EQ(root.transform().childCount(), 0);
    }
}

TEST_F(GameManagerTest, BeforeInitATickDoesNothingAndAPushHasNoScreenRoot) {
    GameManager& gm = GameManager::Istance();
    gm.nowHowMuchFull = 1.0f;
    gm.Update();
    EXPECT_FALSE(gm.addUI(kTalk));
    EXPECT_FALSE(gm.GetTopUI());
    // A refused push must not leave a copy of the template loose in the scene.
    EXPECT_EQ(scene().objects().size(), 0u);
}

// The tick runs the timers, then the dispatch, then the pass check: an event posted by a timer is
// delivered in the same tick, and a fill ratio raised by a handler passes in the same tick.
TEST_F(GameManagerTest, TickRunsTimersThenEventsThenThePassCheck) {
    initWithLevels({levelWithThreshold(0.5f)});
    GameManager& gm = GameManager::Istance();
    std::vector<std::string> steps;
    // Starts as true so that a handler that never runs fails the test instead of passing it
    // unnoticed.
    bool screenOpenWhenHandled = true;

    TimerMgr::Instance().OneShot("post", 0.0f, [&] {
        steps.push_back("timer");
        Frame::EventSystem::Instance().AddEvent(Frame::Evevt(Frame::EventType::SetCubeReact, "Fill"));
    });
    // The listener matches the posted event by both type and the name "Fill". Its lambda captures
    // locals by reference, which holds because delivery happens inside this test.
    Frame::EventSystem::Instance().AddListener(Frame::Listener(
        Frame::EventType::SetCubeReact,
        [&](Frame::EventData) {
            steps.push_back("event");
            // Seeing no screen here, then one after the same Update, places the pass check after
            // the dispatch: the handler lifts the fill from 0 to 0.75, over the 0.5 threshold.
            screenOpenWhenHandled = bool(gm.GetTopUI());
            gm.nowHowMuchFull = 0.75f;
        },
        "Fill"));

    engine().frame(0.02f);
    gm.Update();

    EXPECT_EQ(steps, (std::vector<std::string>{"timer", "event"}));
    EXPECT_FALSE(screenOpenWhenHandled);
    EXPECT_TRUE(gm.CheckIsTop("Pel_NextLevel(Clone)"));
}

TEST_F(GameManagerTest, InitHandsOverItsObjectsAndStartsAtLevelOneWithoutTouchingStateFillOrScreens) {
    GameManager& gm = GameManager::Istance();
    GameObject& oldRoot = initWithLevels({levelWithThreshold(0.5f)});
    // A screen is open under the old root before the second Init, to show that the stack survives
    // it.
    ASSERT_TRUE(gm.addUI(kTalk));
    // Each of these four values differs from what a new game or Init would give, so a reset and a
    // kept value can be told apart: 3 must become 1 and -4 must become 0, while select and 0.3
    // must stay.
    gm.gameState = GameState::select;
    gm.nowHowMuchFull = 0.3f;
    gm.whichLevel = 3;
    gm.moodOfGirgFriend = -4;

    GameObject& box = scene().createObject("Box2");
    GameObject& zero = scene().createObject("ZeroPos2");
    GameObject& newRoot = scene().createObject("Canvas2");
    Level second = levelWithThreshold(0.6f);
    second.LevelClass = Cubeclass::Work;
    gm.Init(&box, &zero, &newRoot, {levelWithThreshold(0.1f), second});

    EXPECT_TRUE(gm.m_Box == Ref<GameObject>(&box));
    EXPECT_TRUE(gm.zeroPos == Ref<GameObject>(&zero));
    ASSERT_EQ(gm.levels.size(), 2u);
    EXPECT_EQ(gm.levels[1].clearancecondition, 0.6f);
    EXPECT_EQ(gm.levels[1].LevelClass, Cubeclass::Work);
    EXPECT_EQ(gm.whichLevel, 1);
    EXPECT_EQ(gm.moodOfGirgFriend, 0);
    EXPECT_EQ(gm.gameState, GameState::select);
    // Exact float equality is right here, as the value is only kept and never recalculated.
    EXPECT_EQ(gm.nowHowMuchFull, 0.3f);
    EXPECT_TRUE(gm.CheckIsTop("TalkUI"));

    // Later screens go under the new root.
    ASSERT_TRUE(gm.addUI(kStart));
    EXPECT_EQ(childNames(newRoot), std::vector<std::string>{"Btn_GameStart(Clone)"});
    EXPECT_EQ(childNames(oldRoot), std::vector<std::string>{"TalkUI(Clone)"});
}

// --- the screen stack --------------------------------------------------------------------------

TEST_F(GameManagerTest, AnEmptyStackHasNoTopAndAcceptsAnyScreen) {
    initWithLevels({});
    GameManager& gm = GameManager::Istance();
    EXPECT_FALSE(gm.CheckIsTop(""));
    EXPECT_FALSE(gm.CheckIsTop("TalkUI"));
    EXPECT_FALSE(gm.GetTopUI());
    EXPECT_TRUE(gm.addUI(kTalk));
    EXPECT_TRUE(gm.CheckIsTop("TalkUI(Clone)"));
}

TEST_F(GameManagerTest, APushedScreenIsACopyOfItsTemplateAsTheLastChildOfTheScreenRoot) {
    GameObject& root = initWithLevels({});
    // The root is moved off the origin so that local and world placement differ. A copy that kept
    // its world position would read (-530, -980, 0) locally instead of the template's (10, -20,
    // 0).
    root.transform().setLocalPosition({540, 960, 0});
    // An existing child makes "last child" observable; under an empty root, first and last would
    // look the same.
    scene().createObject("Backdrop", &root);
    GameManager& gm = GameManager::Istance();

    ASSERT_TRUE(gm.addUI(kTalk));

    Ref<GameObject> top = gm.GetTopUI();
    ASSERT_TRUE(top);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"Backdrop", "TalkUI(Clone)"}));
    EXPECT_EQ(top->transform().parent(), &root);
    EXPECT_EQ(top->scene(), &scene());
    EXPECT_EQ(top->layer(), 5);
    // The template's own placement, relative to the root.
    const GameObject* tmpl = engine::Resources::load(kTalk);
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(top->transform().localPosition(), glm::vec3(10, -20, 0));
    EXPECT_EQ(top->transform().localScale(), glm::vec3(2, 2, 1));
    EXPECT_NEAR(top->transform().localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(childNames(*top), std::vector<std::string>{"Line"});
    // The screen must be a separate object, because removing a screen destroys it and the template
    // is needed for the next push.
    EXPECT_NE(top.get(), tmpl);
}

TEST_F(GameManagerTest, TwoScreensInARowBothStayAndTheSecondIsOnTop) {
    GameObject& root = initWithLevels({});
    GameManager& gm = GameManager::Istance();
    ASSERT_TRUE(gm.addUI(kTalk));
    ASSERT_TRUE(gm.addUI(kStart));
    EXPECT_TRUE(gm.CheckIsTop("Btn_GameStart"));
    EXPECT_FALSE(gm.CheckIsTop("TalkUI"));
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"TalkUI(Clone)", "Btn_GameStart(Clone)"}));

    gm.ReMoveUI(gm.GetTopUI());
    EXPECT_TRUE(gm.CheckIsTop("TalkUI"));
}

// The duplicate test compares the path's last segment with the start of the TOP screen's name only.
TEST_F(GameManagerTest, OnlyTheTopScreenRefusesAPushAndItComparesByNamePrefix) {
    GameObject& root = initWithLevels({});
    GameManager& gm = GameManager::Istance();

    ASSERT_TRUE(gm.addUI(kTalk));
    EXPECT_FALSE(gm.addUI(kTalk));                 // "TalkUI(Clone)" begins with "TalkUI"
    EXPECT_FALSE(gm.addUI("Prefabs/UIs/Talk"));    // ... and with "Talk", though that is another template
    // The two refusals above left no trace under the root.
    EXPECT_EQ(childNames(root), std::vector<std::string>{"TalkUI(Clone)"});

    ASSERT_TRUE(gm.addUI(kStart));
    EXPECT_TRUE(gm.addUI(kTalk));                  // a copy lower in the stack does not count
    ASSERT_TRUE(gm.addUI(kStart));
    EXPECT_TRUE(gm.addUI("Prefabs/UIs/Talk"));
    EXPECT_TRUE(gm.addUI(kTalk));                  // "Talk(Clone)" does not begin with "TalkUI"
    // Six accepted pushes give six children in push order. Repeats are fine as long as no two
    // neighbours clash by prefix.
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"TalkUI(Clone)", "Btn_GameStart(Clone)", "TalkUI(Clone)",
                                                          "Btn_GameStart(Clone)", "Talk(Clone)", "TalkUI(Clone)"}));
}

TEST_F(GameManagerTest, APathWithoutASlashIsItsOwnScreenName) {
    GameObject& root = initWithLevels({});
    GameManager& gm = GameManager::Istance();
    ASSERT_TRUE(gm.addUI(kTalk));
    // With no slash, the whole path serves as the name that the duplicate test compares, so the
    // second push of "Loose" below is refused by "Loose(Clone)".
    EXPECT_TRUE(gm.addUI("Loose"));
    EXPECT_TRUE(gm.CheckIsTop("Loose(Clone)"));
    EXPECT_FALSE(gm.addUI("Loose"));
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"TalkUI(Clone)", "Loose(Clone)"}));
}

TEST_F(GameManagerTest, APathThatNamesNoTemplateCreatesNothing) {
    GameObject& root = initWithLevels({});
    GameManager& gm = GameManager::Istance();
    ASSERT_TRUE(gm.addUI(kStart));
    // Several of these are other spellings of templates that do load, such as "/Loose" for "Loose"
    // or a doubled slash in the TalkUI path. A path has to match exactly; none is normalised.
    for (const char* path : {"Prefabs/UIs/Pel_Missing", "Prefabs/UIs/", "", "../assets/Loose", "/Loose",
                             "Prefabs\\UIs\\TalkUI", "Prefabs//UIs/TalkUI"}) {
        SCOPED_TRACE(std::string("path \"") + path + "\"");
        EXPECT_FALSE(gm.addUI(path));
        EXPECT_TRUE(gm.CheckIsTop("Btn_GameStart(Clone)"));
    }
    EXPECT_EQ(childNames(root), std::vector<std::string>{"Btn_GameStart(Clone)"});
    EXPECT_EQ(scene().objects().size(), 4u);  // Box, ZeroPos, Canvas and the one screen
}

TEST_F(GameManagerTest, RemovingFromTheMiddleKeepsTheOrderOfTheOthersAndDestroysTheScreen) {
    GameObject& root = initWithLevels({});
    GameManager& gm = GameManager::Istance();
    ASSERT_TRUE(gm.addUI(kTalk));
    // Each handle is taken while its screen is on top, the one moment GetTopUI returns it.
    Ref<GameObject> talk = gm.GetTopUI();
    ASSERT_TRUE(gm.addUI(kStart));
    Ref<GameObject> start = gm.GetTopUI();
    ASSERT_TRUE(gm.addUI(kNextLevel));
    Ref<GameObject> next = gm.GetTopUI();

    EXPECT_TRUE(gm.ReMoveUI(start));
    EXPECT_TRUE(start->destroying());  // goes at the end of the frame
    EXPECT_TRUE(gm.GetTopUI() == next);
    engine().frame(0.02f);
    EXPECT_FALSE(start);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"TalkUI(Clone)", "Pel_NextLevel(Clone)"}));

    EXPECT_TRUE(gm.ReMoveUI(next));
    EXPECT_TRUE(gm.GetTopUI() == talk);
    EXPECT_TRUE(gm.ReMoveUI(talk));
    EXPECT_FALSE(gm.GetTopUI());
}

TEST_F(GameManagerTest, RemovingSomethingOffTheStackStillDestroysItAndRemovingNothingIsANoOp) {
    initWithLevels({});
    GameManager& gm = GameManager::Istance();
    ASSERT_TRUE(gm.addUI(kTalk));
    Ref<GameObject> talk = gm.GetTopUI();
    GameObject& stray = scene().createObject("Stray");

    // The stack is not a condition for destruction: an object that was never pushed is destroyed
    // all the same, and the screen on the stack is left alone.
    EXPECT_TRUE(gm.ReMoveUI(&stray));
    EXPECT_TRUE(stray.destroying());
    // True here means there is nothing left to remove, so callers can pass an empty handle, or the
    // result of a failed find, without checking first.
    EXPECT_TRUE(gm.ReMoveUI(nullptr));
    EXPECT_TRUE(gm.ReMoveUI(scene().find("NoSuchScreen(Clone)")));
    EXPECT_TRUE(gm.ReMoveUI(talk));
    // No frame has passed, so talk still points to an object already marked for destruction;
    // asking again has to be harmless.
    EXPECT_TRUE(gm.ReMoveUI(talk));  // a second request for the same screen
    EXPECT_FALSE(gm.GetTopUI());
    engine().frame(0.02f);
    EXPECT_FALSE(talk);
    EXPECT_EQ(scene().find("Stray"), nullptr);
}

// A screen destroyed behind the stack's back reads as closed at once (it goes at the end of the
// frame), so it neither blocks a push nor shows as the top.
TEST_F(GameManagerTest, AScreenDestroyedBySomeoneElseLeavesTheStack) {
    GameObject& root = initWithLevels({});
    GameManager& gm = GameManager::Istance();
    ASSERT_TRUE(gm.addUI(kTalk));
    Ref<GameObject> talk = gm.GetTopUI();
    ASSERT_TRUE(gm.addUI(kStart));
    Ref<GameObject> start = gm.GetTopUI();

    // Goes through the scene and not ReMoveUI, so the manager is never told and has to notice from
    // the object's own state.
    scene().destroy(start.get());
    EXPECT_TRUE(gm.GetTopUI() == talk);
    EXPECT_FALSE(gm.CheckIsTop("Btn_GameStart"));
    // If the dying screen still counted as the top, its name would match and this push would be
    // refused.
    EXPECT_TRUE(gm.addUI(kStart));
    Ref<GameObject> again = gm.GetTopUI();
    EXPECT_FALSE(again == start);

    engine().frame(0.02f);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"TalkUI(Clone)", "Btn_GameStart(Clone)"}));
    EXPECT_TRUE(gm.GetTopUI() == again);

    // The whole screen root goes: every screen with it.
    scene().destroy(&root);
    engine().frame(0.02f);
    EXPECT_FALSE(gm.GetTopUI());
    EXPECT_FALSE(gm.CheckIsTop(""));
    EXPECT_FALSE(gm.addUI(kTalk));  // and there is nowhere to put a new one
}

TEST_F(GameManagerTest, ANewEngineIsANewGameThatKnowsNothingOfTheLastOne) {
    initWithLevels({levelWithThreshold(0.5f)});
    GameManager& gm = GameManager::Istance();
    gm.nowHowMuchFull = 0.9f;
    gm.gameState = GameState::Dontoperate;
    ASSERT_TRUE(gm.addUI(kTalk));
    // Both counters outlive the callbacks that capture them, so a listener or timer that survived
    // into the new game would show as a count above 0.
    int heard = 0;
    int fired = 0;
    ASSERT_TRUE(Frame::EventSystem::Instance().AddListener(
        Frame::Listener(Frame::EventType::GameStart, [&](Frame::EventData) { ++heard; }, "GameStart")));
    // The event is queued but no tick follows before newGame, so it is still undelivered when the
    // old game ends.
    ASSERT_TRUE(Frame::EventSystem::Instance().AddEvent(Frame::Evevt(Frame::EventType::GameStart, "GameStart")));
    ASSERT_TRUE(TimerMgr::Instance().Repeated("tick", 0.0f, [&] { ++fired; }));

    newGame();

    GameManager& fresh = GameManager::Istance();
    EXPECT_FALSE(fresh.m_Box);
    EXPECT_TRUE(fresh.levels.empty());
    EXPECT_EQ(fresh.whichLevel, 0);
    EXPECT_EQ(fresh.nowHowMuchFull, 0.0f);
    EXPECT_EQ(fresh.gameState, GameState::Set);
    EXPECT_FALSE(fresh.GetTopUI());
    EXPECT_FALSE(fresh.addUI(kTalk));  // no screen root until the next Init
    // A full frame and a tick give any leftover event or zero-delay timer its chance to run;
    // without them the zero counts below would prove nothing.
    engine().frame(0.02f);
    fresh.Update();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(fired, 0);
    // The listener and the timer reuse the names from the old game, and both registrations must
    // succeed.
    EXPECT_TRUE(Frame::EventSystem::Instance().AddListener(
        Frame::Listener(Frame::EventType::GameStart, [](Frame::EventData) {}, "GameStart")));
    EXPECT_TRUE(TimerMgr::Instance().Repeated("tick", 0.0f, [] {}));
}

}  // namespace
