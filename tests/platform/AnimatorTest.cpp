// The animator: resting states chosen by parameters, one-shot triggers, play(state), the call
// history, clips of named descendants' local transforms, and its content checks.
#include "TestSupport.h"
#include "platform/components/EngineComponents.h"
#include "platform/motion/Animator.h"

using namespace engine;

namespace {

// One simulated frame, in seconds. Every timed step below goes through seconds(), which feeds
// whole frames of this length to the engine, so clip times land on multiples of 1/60 s and the
// float checks need a small tolerance.
constexpr float kFrame = 1.0f / 60;

// A character in the way the girlfriend is built: idle bob and talking sway chosen by "State",
// three one-shot reactions fired by triggers. Clap lasts 0.5 s, UnHappy 1 s, VaryUnHappy 0.75 s.
const char* kCharacter = R"({"name": "Girl", "components": {"Animator": {
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "when": [{"parameter": "State", "equals": 0}],
       "clip": [{"child": "Body", "property": "Position",
                 "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0.1, 0]}, {"time": 2, "value": [0, 0, 0]}]}]},
      {"name": "Talk", "when": [{"parameter": "State", "equals": 1}],
       "clip": [{"child": "Body/Head", "property": "Rotation",
                 "keys": [{"time": 0, "value": [0, -10, 0]}, {"time": 0.5, "value": [0, 10, 0]}, {"time": 1, "value": [0, -10, 0]}]}]},
      {"name": "Clap", "trigger": "Clap", "loop": false,
       "clip": [{"child": "Body/LeftArm", "property": "Rotation",
                 "keys": [{"time": 0, "value": [0, 0, 10]}, {"time": 0.25, "value": [0, 0, 70]}, {"time": 0.5, "value": [0, 0, 10]}]},
                {"child": "Body/LeftArm", "property": "Scale",
                 "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [1, 2, 1]}]}]},
      {"name": "UnHappy", "trigger": "UnHappy", "loop": false,
       "clip": [{"child": "Body", "property": "Rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [20, 0, 0]}]}]},
      {"name": "VaryUnHappy", "trigger": "VaryUnHappy", "loop": false,
       "clip": [{"child": "Body", "property": "Rotation", "keys": [{"time": 0.75, "value": [40, 0, 0]}]}]}
    ]}},
  "children": [{"name": "Body", "children": [
      {"name": "Head", "position": [0, 1.5, 0]},
      {"name": "LeftArm", "position": [-0.4, 1, 0], "rotation": [0, 0, 10]}]}]})";

// Each test starts with a loaded engine, an empty scene and the Girl prefab as content. The
// helpers all go through girl(), so whichever is called first creates the copy and starts its
// animation clock; time run before that does not count for it.
class AnimatorTest : public enginetest::EngineTest {
protected:
    // The prefab names an Animator component, so the component types are registered before
    // loadContent reads it. Both content files are written first for the same reason.
    void SetUp() override {
        EngineTest::SetUp();
        registerEngineComponents();
        assets.write("Prefabs/Girl.json", kCharacter);
        assets.write("Scene.json", R"({"objects": []})");
        auto error = makeEngine().loadContent();
        ASSERT_FALSE(error) << error->text;
    }
    Scene& scene() { return Engine::current().scene(); }
    // The first call instantiates the prefab and later calls return that same copy. Setting girl_
    // to null makes the next call build a fresh one, which is how a test runs several cases in one
    // scene.
    GameObject& girl() {
        if (!girl_) girl_ = scene().instantiate(*Resources::load("Prefabs/Girl"));
        return *girl_;
    }
    Animator& animator() { return *girl().getComponent<Animator>(); }
    // Walks a slash-separated path down from the girl, one child name at a time. For
    // "Body/LeftArm" the first pass cuts out "Body" and moves begin to 5, and the second finds no
    // further slash, takes "LeftArm" and stops.
    Transform& part(const std::string& path) {
        GameObject* at = &girl();
        size_t begin = 0;
        while (begin <= path.size()) {
            size_t end = path.find('/', begin);
            std::string name = path.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
            GameObject* next = nullptr;
            for (int i = 0; i < at->transform().childCount(); ++i)
                if (at->transform().child(i)->name() == name) next = at->transform().child(i);
            // ADD_FAILURE records the miss without returning, since a function that returns a
            // reference cannot use the fatal ASSERT macros. The walk then stays on the last object
            // found, so the caller still gets a valid transform.
            if (!next) ADD_FAILURE() << "no part " << path;
            at = next ? next : at;
            if (end == std::string::npos) break;
            begin = end + 1;
        }
        return at->transform();
    }
    void seconds(float s) {
        // Rounded rather than truncated: a quotient such as 0.15 s over 1/60 s may come out just
        // under 9 in float, and truncating would lose a frame.
        int n = int(std::lround(s / kFrame));
        for (int i = 0; i < n; ++i) Engine::current().frame(kFrame);
    }

    // Destroying the object through the scene does not clear this pointer, so it must be set to
    // null before girl() is used again after a destroy.
    GameObject* girl_ = nullptr;
};

TEST_F(AnimatorTest, StartsInTheRestingStateAndLoopsItsClip) {
    EXPECT_EQ(animator().currentState(), "Idle");
    seconds(0.5f);
    // Idle lifts the body from 0 to 0.1 during its first second, so half a second in it stands at
    // 0.05.
    EXPECT_NEAR(part("Body").localPosition().y, 0.05f, 1e-4f);
    seconds(1.0f);
    EXPECT_NEAR(part("Body").localPosition().y, 0.05f, 1e-4f);  // on the way down
    seconds(1.0f);                                                // 2.5 s: round again
    EXPECT_EQ(animator().currentState(), "Idle");
    EXPECT_NEAR(part("Body").localPosition().y, 0.05f, 1e-4f);
    // The state time wraps with the loop: 2.5 s played less one 2 s round leaves 0.5 s.
    EXPECT_NEAR(animator().stateTime(), 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, ATriggerPlaysItsStateOnceThenReturnsToTheStateTheParametersChoose) {
    struct Case {
        const char* trigger;
        int stateDuring;   // "State" set while the reaction plays
        const char* after;
    } cases[] = {
        {"Clap", 0, "Idle"},
        {"Clap", 1, "Talk"},
        {"UnHappy", 1, "Talk"},
        {"VaryUnHappy", 0, "Idle"},
    };
    for (const auto& c : cases) {
        // The copy of the previous case was destroyed at the end of the loop body, so the cached
        // pointer is dropped and each case begins with State unset and Idle playing.
        girl_ = nullptr;
        Animator& a = animator();
        seconds(0.2f);
        a.setTrigger(c.trigger);
        // The trigger takes effect inside the call; no frame has to run before the state changes.
        EXPECT_EQ(a.currentState(), c.trigger);
        EXPECT_TRUE(a.playingOnce());
        a.setInteger("State", c.stateDuring);
        EXPECT_EQ(a.currentState(), c.trigger) << "a reaction is not cut short by a parameter";
        float length = a.clipLength(c.trigger);
        ASSERT_GT(length, 0.0f);
        // Stops 0.1 s short of the end, and the 0.2 s step below then goes 0.1 s past it. For Clap
        // that is 24 frames and then 12, against a clip of 30.
        seconds(length - 0.1f);
        EXPECT_EQ(a.currentState(), c.trigger);
        seconds(0.2f);
        EXPECT_EQ(a.currentState(), c.after) << c.trigger << " with State=" << c.stateDuring;
        EXPECT_FALSE(a.playingOnce());
        // Longer than a full round of either resting clip, so a reaction that fired again or a
        // resting state that ran out would show here.
        seconds(3.0f);
        EXPECT_EQ(a.currentState(), c.after) << "it stays";
        scene().destroy(&girl());
    }
}

TEST_F(AnimatorTest, AClipKeysItsChildrenAndWhatTheNextStateLeavesAloneGoesBackToRest) {
    Animator& a = animator();
    a.setTrigger("Clap");
    seconds(0.15f);  // 60% of the way up
    // 0.15 s of the 0.25 s up to the second key: 10 + 0.6 * 60 = 46 degrees. The scale track has
    // its own keys, 0.5 s apart, so it is only 30% along, at 1.3.
    EXPECT_NEAR(part("Body/LeftArm").localEulerAngles().z, 46.0f, 0.05f);
    EXPECT_NEAR(part("Body/LeftArm").localScale().y, 1.3f, 1e-3f);
    seconds(0.2f);   // 60% of the way back down
    // The clip is now at 0.35 s, 0.1 s past the 70 degree key: 70 - 0.4 * 60 = 46, the same angle
    // as on the way up.
    EXPECT_NEAR(part("Body/LeftArm").localEulerAngles().z, 46.0f, 0.05f);
    seconds(0.2f);   // over: Idle does not animate the arm, so it is back where content put it
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_NEAR(part("Body/LeftArm").localEulerAngles().z, 10.0f, 1e-3f);
    EXPECT_EQ(part("Body/LeftArm").localScale(), glm::vec3(1.0f));
    EXPECT_EQ(part("Body/LeftArm").localPosition(), glm::vec3(-0.4f, 1, 0));

    // A track before its first key holds that key.
    a.setTrigger("VaryUnHappy");
    seconds(0.2f);
    EXPECT_NEAR(part("Body").localEulerAngles().x, 40.0f, 1e-3f);
}

TEST_F(AnimatorTest, ParametersSwitchTheRestingStateOnlyWhenTheirChoiceChanges) {
    Animator& a = animator();
    a.setInteger("State", 1);
    EXPECT_EQ(a.currentState(), "Talk");
    EXPECT_EQ(a.getInteger("State"), 1);
    EXPECT_EQ(a.getInteger("Never"), 0);
    seconds(0.25f);
    // Talk swings the head from -10 to 10 degrees in half a second, so it passes through 0 at 0.25
    // s.
    EXPECT_NEAR(part("Body/Head").localEulerAngles().y, 0.0f, 0.05f);
    a.setInteger("State", 1);  // no change of choice: Talk goes on where it was
    // Entering Talk anew would have put the state time back to 0.
    EXPECT_NEAR(a.stateTime(), 0.25f, 1e-3f);
    a.setInteger("Mood", 5);   // a parameter no state asks about
    EXPECT_EQ(a.currentState(), "Talk");
    a.setInteger("State", 2);  // nothing matches: the default state
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_EQ(a.restingState(), "Idle");

    // A state played directly stays until the parameters choose anew.
    a.play("Talk");
    seconds(2.0f);
    EXPECT_EQ(a.currentState(), "Talk");
    a.setInteger("Mood", 6);
    EXPECT_EQ(a.currentState(), "Talk");
    a.setInteger("State", 0);  // 2 -> 0 leaves the choice on Idle: no change, Talk stays
    EXPECT_EQ(a.currentState(), "Talk");
    // The first call moves the choice from Idle to Talk and the second moves it back. That second
    // change is what ends the Talk that was played directly, although State finishes at the same 0
    // as before.
    a.setInteger("State", 1);
    a.setInteger("State", 0);
    EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimatorTest, PlayEntersAStateFromItsStartAndUnknownNamesChangeNothing) {
    Animator& a = animator();
    seconds(0.5f);
    // Playing the state that is already current still restarts it, and no frame runs before the
    // check, so the time is exactly 0.
    a.play("Idle");
    EXPECT_EQ(a.stateTime(), 0.0f);
    a.play("Clap");  // a one-shot played directly still plays once
    EXPECT_TRUE(a.playingOnce());
    seconds(0.6f);
    EXPECT_EQ(a.currentState(), "Idle");
    a.play("Dance");
    a.setTrigger("Wave");
    a.setTrigger("");
    EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimatorTest, TheHistoryKeepsTheLatestCallsInOrder) {
    Animator& a = animator();
    a.setInteger("State", 1);
    a.play("Talk");
    a.setTrigger("Clap");
    a.play("Nowhere");
    // Calls are recorded as they were made, whether or not they had an effect: "play Nowhere"
    // names no state and is still listed.
    EXPECT_EQ(std::vector<std::string>(a.history().begin(), a.history().end()),
              (std::vector<std::string>{"int State=1", "play Talk", "trigger Clap", "play Nowhere"}));
    for (int i = 0; i < 20; ++i) a.setInteger("State", i);
    ASSERT_EQ(a.history().size(), Animator::kHistoryLength);
    // Only the latest kHistoryLength calls remain, so the oldest one left carries the value 20 -
    // kHistoryLength. With a length of 8, for example, the entries would run from 12 to 19.
    EXPECT_EQ(a.history().front(), "int State=" + std::to_string(20 - int(Animator::kHistoryLength)));
    EXPECT_EQ(a.history().back(), "int State=19");
}

TEST_F(AnimatorTest, ACopyAnimatesItsOwnChildrenAndTheTemplateNeverMoves) {
    GameObject* tmpl = Resources::load("Prefabs/Girl");
    GameObject* other = scene().instantiate(*tmpl);
    animator().setTrigger("UnHappy");
    seconds(0.5f);
    EXPECT_NEAR(part("Body").localEulerAngles().x, 10.0f, 0.05f);
    // The other copy is in Idle, which moves its Body but never rotates it, so any rotation here
    // would have leaked from the copy playing UnHappy.
    EXPECT_EQ(other->transform().child(0)->transform().localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(tmpl->transform().child(0)->transform().localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(tmpl->getComponent<Animator>()->currentState(), "");  // templates never run
    EXPECT_EQ(other->getComponent<Animator>()->currentState(), "Idle");
}

TEST_F(AnimatorTest, NothingMovesWhileTheObjectIsInactiveAndADestroyedOneIsForgotten) {
    Animator& a = animator();
    seconds(0.25f);
    float y = part("Body").localPosition().y;
    girl().setActive(false);
    seconds(0.5f);
    EXPECT_EQ(part("Body").localPosition().y, y);
    girl().setActive(true);
    seconds(0.25f);
    // The clip stood still while the object was inactive: 0.25 s before and 0.25 s after make 0.5
    // s, a height of 0.05. Had the time kept running, the clip would be at 1 s and the height at
    // 0.1.
    EXPECT_NEAR(part("Body").localPosition().y, 0.05f, 1e-4f);
    a.setTrigger("Clap");
    scene().destroy(&girl());
    seconds(1.0f);  // the animator goes with its object, mid-clip
    EXPECT_EQ(scene().find("Girl(Clone)"), nullptr);
}

TEST_F(AnimatorTest, StatesBuiltInCodeSkipTracksWithoutATarget) {
    GameObject& robot = scene().createObject("Robot");
    GameObject& arm = scene().createObject("Arm", &robot);
    Animator& a = robot.addComponent<Animator>();
    // One track has no matching child, one is complete and one has no keys. The loader rejects the
    // first and last kind in content, but states assigned in code do not pass through it, so the
    // animator has to skip them while playing.
    AnimatorState wave{.name = "Wave", .clip = {{.child = "Missing", .property = AnimatedProperty::Position,
                                                 .keys = {{0, glm::vec3(5)}}},
                                                {.child = "Arm", .property = AnimatedProperty::Position,
                                                 .keys = {{0, {0, 0, 0}}, {1, {2, 0, 0}}}},
                                                {.child = "Arm", .property = AnimatedProperty::Scale, .keys = {}}}};
    a.states = {wave};
    EXPECT_EQ(a.currentState(), "");
    seconds(0.5f);
    EXPECT_EQ(a.currentState(), "Wave");
    // The states were assigned after the component was added, so the first of the 30 frames only
    // enters Wave at time 0 and the other 29 advance it: 2 * 29/60, about 0.967.
    EXPECT_NEAR(arm.transform().localPosition().x, 2.0f * (0.5f - kFrame), 1e-3f);
    EXPECT_EQ(arm.transform().localScale(), glm::vec3(1.0f));
    a.states.clear();  // code may take the states away: the animator settles on none
    seconds(0.1f);
    EXPECT_EQ(a.currentState(), "");
}

// Each case swaps in one malformed Animator block and expects loading to fail with a message that
// leads with the path to the bad field, list positions counted from 0.
TEST_F(AnimatorTest, MalformedStatesAreContentErrorsThatSayWhere) {
    struct Case {
        const char* fields;
        const char* message;
    } cases[] = {
        {R"({"states": [{"name": "Wave", "clip": [{"child": "Body/Tail", "keys": [{"time": 0}]}]}]})",
         "Girl/components/Animator/states/0/clip/0/child: no child \"Body/Tail\" under \"Girl\""},
        {R"({"states": [{"name": "Wave", "clip": [{"child": "", "keys": [{"time": 0}]}]}]})",
         "Girl/components/Animator/states/0/clip/0/child: no child \"\""},
        {R"({"states": [{"name": "Idle"}], "defaultState": "Sleep"})",
         "Girl/components/Animator/defaultState: no state named \"Sleep\""},
        {R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})", "Girl/components/Animator/states/1/name: a second state named"},
        {R"({"states": [{"name": "A", "trigger": "Clap"}, {"name": "B", "trigger": "Clap"}]})",
         "Girl/components/Animator/states/1/trigger: a second state for the trigger"},
        {R"({"states": [{"clip": []}]})", "Girl/components/Animator/states/0/name: a state needs a name"},
        {R"({"states": [{"name": "A", "clip": [{"child": "Body", "keys": []}]}]})",
         "Girl/components/Animator/states/0/clip/0/keys: a track needs at least one key"},
        {R"({"states": [{"name": "A", "clip": [{"child": "Body", "keys": [{"time": 1}, {"time": 0.5}]}]}]})",
         "Girl/components/Animator/states/0/clip/0/keys/1/time: keys must be in order of time"},
        {R"({"states": [{"name": "A", "clip": [{"child": "Body", "keys": [{"time": -1}]}]}]})",
         "Girl/components/Animator/states/0/clip/0/keys/0/time: expected a time of at least 0"},
        {R"({"states": [{"name": "A", "clip": [{"child": "Body", "property": "Colour", "keys": [{"time": 0}]}]}]})",
         "Girl/components/Animator/states/0/clip/0/property: unknown value \"Colour\""},
        {R"({"states": [{"name": "A", "when": [{"equals": 1}]}]})",
         "Girl/components/Animator/states/0/when/0/parameter: a condition needs a parameter name"},
        {R"({"states": [{"name": "A", "when": [{"parameter": "State", "equals": 0.5}]}]})",
         "Girl/components/Animator/states/0/when/0/equals: expected a whole number"},
    };
    for (const auto& c : cases) {
        // The engine from SetUp or the previous case goes first, so that each case loads its own
        // prefab from a fresh start.
        engine_.reset();
        // The prefab keeps a real Body child, so the cases that name Body get past the child check
        // and fail on the field they are about.
        assets.write("Prefabs/Girl.json", std::string(R"({"name": "Girl", "components": {"Animator": )") + c.fields +
                                              R"(}, "children": [{"name": "Body"}]})");
        auto error = makeEngine().loadContent();
        // Fatal on purpose: the next line reads error->text, which needs an error to be there.
        ASSERT_TRUE(error) << c.fields;
        EXPECT_NE(error->text.find(c.message), std::string::npos) << error->text;
    }
}

}  // namespace
