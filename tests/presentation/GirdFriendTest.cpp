// Her talk: the line typed one UTF-16 unit every 0.05 s on the talk screen, the level caption,
// the animation, the start button at the end, skipping, lines that are empty or missing, and a
// talk screen or a scene that lacks what the talk looks for.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PresentationTestSupport.h"

namespace presentationtest {
namespace {

constexpr float kStep = 0.05f;  // seconds per typed character

// What the label shows after each step of an ASCII line: one more byte each time.
std::vector<std::string> asciiSteps(const std::string& line) {
    std::vector<std::string> shown;
    for (size_t i = 1; i <= line.size(); ++i) shown.push_back(line.substr(0, i));
    return shown;
}

// Steps taken by `elapsed` seconds into the talk: the first at once, then one every 0.05 s.
size_t stepsAfter(double elapsed) { return size_t(std::floor(elapsed / kStep + 1e-6)) + 1; }

int countInHistory(const engine::Animator& anim, const std::string& call) {
    return int(std::count(anim.history().begin(), anim.history().end(), call));
}

struct TypingCase {
    const char* name;
    std::string line;
    std::vector<std::string> shown;  // the talk screen's label after each step; its size is L
};

TEST_F(GirlTest, TheLineIsTypedOneUnitPerStepAndTheStartButtonFollowsLTimesTheStep) {
    const std::string twenty = "Pack the beach bag!!";
    ASSERT_EQ(twenty.size(), 20u);
    const std::vector<TypingCase> cases{
        {"twenty ASCII characters", twenty, asciiSteps(twenty)},
        {"one character", "!", {"!"}},
        // é and ☀ are one unit each, the emoji two: a cut between its halves shows the text before it.
        {"accents, a symbol and an emoji",
         "Café ☀ 😀!",
         {"C", "Ca", "Caf", "Café", "Café ", "Café ☀", "Café ☀ ", "Café ☀ ", "Café ☀ 😀", "Café ☀ 😀!"}},
        {"a line ending in an emoji", "Hi 😀", {"H", "Hi", "Hi ", "Hi ", "Hi 😀"}},
    };
    for (float dt : {0.01f, 1.0f / 60.0f}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", frame time " + std::to_string(dt));
            closeAllScreens();
            girl->Talkcontent = {c.line};
            const double begun = beginTalk(dt);
            const size_t L = c.shown.size();
            ASSERT_EQ(openNames(), std::vector<std::string>{"TalkUI(Clone)"});

            double pushedAfter = -1.0;
            for (int f = 0; f < 1000; ++f) {
                const double elapsed = engine::Time::time() - begun;
                if (openCount("Btn_GameStart(Clone)") > 0) {
                    pushedAfter = elapsed;
                    break;
                }
                const size_t steps = stepsAfter(elapsed);
                ASSERT_LE(steps, L) << "the talk should have ended " << elapsed << " s in";
                EXPECT_EQ(shownLine(), c.shown[steps - 1]) << elapsed << " s in";
                EXPECT_EQ(girl->m_State, GirlState::Talk);
                EXPECT_EQ(anim->getInteger("State"), 1);
                EXPECT_EQ(anim->currentState(), "Talk");
                frame(dt);
            }
            EXPECT_NEAR(pushedAfter, double(L) * kStep, 1e-4);
            // The talk screen stays open under the start button, showing the whole line.
            EXPECT_EQ(openNames(), (std::vector<std::string>{"TalkUI(Clone)", "Btn_GameStart(Clone)"}));
            EXPECT_EQ(shownLine(), c.shown.back());
            EXPECT_EQ(girl->m_State, GirlState::Idle);
            EXPECT_EQ(anim->getInteger("State"), 0);
            EXPECT_EQ(anim->currentState(), "Idle");
        }
    }
}

TEST_F(GirlTest, EachLevelHasItsCaptionAndItsOwnLine) {
    struct Case {
        int level;
        const char* caption;
        const char* firstCharacter;  // of the fixture's line for that level
    };
    for (const Case& c : {Case{2, "Level2", "B"}, Case{3, "Level3", "G"}, Case{1, "Level1", "A"}}) {
        SCOPED_TRACE(c.caption);
        closeAllScreens();
        GameManager::Istance().whichLevel = c.level;
        beginTalk(0.01f);
        engine::GameObject* screen = openScreen("TalkUI(Clone)");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->transform().child(3)->transform().child(0)->getComponent<engine::Text>()->text, c.caption);
        EXPECT_EQ(shownLine(), c.firstCharacter);
        girl->Skip();
        EXPECT_EQ(shownLine(), girl->Talkcontent[size_t(c.level - 1)]);
    }
}

TEST_F(GirlTest, AnEmptyOrMissingLineEndsTheTalkAtOnceAndSheCanTalkAgain) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int level;
        const char* caption;
    };
    const std::vector<Case> cases{
        {"an empty line", {""}, 1, "Level1"},
        {"no lines at all", {}, 1, "Level1"},
        {"a level past the last line", {"Hi", "Yo"}, 3, "Level3"},
        {"level zero", {"Hi"}, 0, "Level0"},
        {"a negative level", {"Hi"}, -2, "Level-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closeAllScreens();
        girl->Talkcontent = c.lines;
        GameManager::Istance().whichLevel = c.level;
        beginTalk(0.01f);
        // In the very frame the talk began: nothing typed, the start button offered, she is idle.
        EXPECT_EQ(openNames(), (std::vector<std::string>{"TalkUI(Clone)", "Btn_GameStart(Clone)"}));
        EXPECT_EQ(shownLine(), "");
        EXPECT_EQ(girl->m_State, GirlState::Idle);
        EXPECT_EQ(anim->getInteger("State"), 0);
        EXPECT_EQ(anim->currentState(), "Idle");
        EXPECT_EQ(openScreen("TalkUI(Clone)")->transform().child(3)->transform().child(0)->getComponent<engine::Text>()->text,
                  c.caption);
        frames(10, 0.01f);
        EXPECT_EQ(openCount("Btn_GameStart(Clone)"), 1);
        EXPECT_EQ(shownLine(), "");

        // The next talk begins as any other.
        closeAllScreens();
        girl->Talkcontent = {"Ok"};
        GameManager::Istance().whichLevel = 1;
        beginTalk(0.01f);
        EXPECT_EQ(shownLine(), "O");
        EXPECT_EQ(girl->m_State, GirlState::Talk);
        girl->Skip();
    }
}

TEST_F(GirlTest, SkipWhileTypingShowsTheWholeLineAndOffersTheStartButtonOnce) {
    const std::string line = "Pack the beach bag!!";
    girl->Talkcontent = {line};
    beginTalk(0.01f);
    frames(20, 0.01f);  // 0.2 s: five characters
    ASSERT_EQ(shownLine(), "Pack ");
    ASSERT_TRUE(tapHintShown());

    girl->Skip();
    EXPECT_EQ(shownLine(), line) << "the talk screen shows all of her line";
    EXPECT_FALSE(tapHintShown()) << "nothing is left to skip";
    EXPECT_EQ(subtitle(), "") << "the scene's label is not where the player reads her";
    EXPECT_EQ(openCount("Btn_GameStart(Clone)"), 1);
    EXPECT_EQ(girl->m_State, GirlState::Idle);
    EXPECT_EQ(anim->getInteger("State"), 0);
    frame(0.01f);
    EXPECT_EQ(anim->currentState(), "Idle");

    // Once the button is pressed and gone, the stopped typing never offers a second one.
    press(*openScreen("Btn_GameStart(Clone)"), 0.01f);
    EXPECT_EQ(receivedCount("BegainPlay"), 1);
    frames(150, 0.01f);
    EXPECT_EQ(openCount("Btn_GameStart(Clone)"), 0);
    EXPECT_EQ(shownLine(), line) << "the stopped typing never writes over it";
    EXPECT_EQ(girl->m_State, GirlState::Idle);
}

TEST_F(GirlTest, SkipAfterTheTalkLeavesTheOneStartButtonAndHerIdle) {
    girl->Talkcontent = {"Hi"};
    beginTalk(0.01f);
    frames(20, 0.01f);
    ASSERT_EQ(openNames(), (std::vector<std::string>{"TalkUI(Clone)", "Btn_GameStart(Clone)"}));
    EXPECT_FALSE(tapHintShown()) << "the line is complete";
    const int plays = countInHistory(*anim, "play Idle");

    girl->Skip();
    EXPECT_EQ(openNames(), (std::vector<std::string>{"TalkUI(Clone)", "Btn_GameStart(Clone)"}));
    EXPECT_EQ(shownLine(), "Hi");
    EXPECT_EQ(girl->m_State, GirlState::Idle);
    EXPECT_EQ(anim->getInteger("State"), 0);
    EXPECT_EQ(countInHistory(*anim, "play Idle"), plays + 1);
    frames(10, 0.01f);
    EXPECT_EQ(girl->m_State, GirlState::Idle);
    EXPECT_EQ(openCount("TalkUI(Clone)"), 1);
}

TEST_F(GirlTest, AskingAgainDuringATalkChangesNothingAndTheNextTalkStartsFromTheTop) {
    const std::string line = "Pack the beach bag!!";
    girl->Talkcontent = {line, "Beta"};
    const double begun = beginTalk(0.01f);
    for (int f = 0; f < 30; ++f) {
        girl->Activation();
        girl->m_State = GirlState::Talk;
        frame(0.01f);
    }
    EXPECT_EQ(shownLine(), line.substr(0, stepsAfter(engine::Time::time() - begun)));
    EXPECT_EQ(countInHistory(*anim, "play Talk"), 1);
    EXPECT_EQ(openCount("TalkUI(Clone)"), 1);
    while (openCount("Btn_GameStart(Clone)") == 0 && engine::Time::time() - begun < 3.0) frame(0.01f);
    EXPECT_NEAR(engine::Time::time() - begun, double(line.size()) * kStep, 1e-4);

    // The next level's talk: her line from its first character, on a fresh talk screen.
    closeAllScreens();
    GameManager::Istance().whichLevel = 2;
    girl->Activation();
    EXPECT_EQ(openCount("TalkUI(Clone)"), 0) << "the talk begins at her next step, not at once";
    frame(0.01f);
    EXPECT_EQ(shownLine(), "B");
    EXPECT_EQ(girl->m_State, GirlState::Talk);
}

TEST_F(GirlTest, ATapOnTheTalkScreenSkipsAndTheStartButtonAboveItTakesTheNextTap) {
    const std::string line = "Pack the beach bag!!";
    girl->Talkcontent = {line};
    beginTalk(0.01f);
    frames(5, 0.01f);
    engine::GameObject* talk = openScreen("TalkUI(Clone)");
    ASSERT_NE(talk, nullptr);

    press(*talk, 0.01f);
    EXPECT_EQ(shownLine(), line);
    EXPECT_EQ(openCount("Btn_GameStart(Clone)"), 1);
    EXPECT_EQ(girl->m_State, GirlState::Idle);

    press(*openScreen("Btn_GameStart(Clone)"), 0.01f);
    EXPECT_EQ(receivedCount("BegainPlay"), 1);
    EXPECT_EQ(openNames(), std::vector<std::string>{"TalkUI(Clone)"});
}

TEST_F(GirlTest, ATapOnTheTalkScreenWithoutHerInTheSceneDoesNothing) {
    girl->Talkcontent = {"Pack the beach bag!!"};
    beginTalk(0.01f);
    engine::GameObject* talk = openScreen("TalkUI(Clone)");
    ASSERT_NE(talk, nullptr);
    girl->gameObject().setActive(false);  // the scene no longer finds her by name
    press(*talk, 0.01f);
    EXPECT_EQ(openCount("Btn_GameStart(Clone)"), 0);
    EXPECT_EQ(subtitle(), "");
}

TEST_F(GirlTest, WithoutAScreenRootTheTalkStillRunsItsCourse) {
    GameManager::Istance().Init({}, {}, {}, {});  // level 1, and no screen root
    girl->Talkcontent = {"Hey"};
    const double begun = beginTalk(0.01f);
    EXPECT_TRUE(openNames().empty());
    EXPECT_EQ(girl->m_State, GirlState::Talk);
    while (girl->m_State == GirlState::Talk && engine::Time::time() - begun < 2.0) frame(0.01f);
    EXPECT_NEAR(engine::Time::time() - begun, 3 * kStep, 1e-4);
    EXPECT_EQ(anim->getInteger("State"), 0);
    girl->Skip();
    EXPECT_EQ(subtitle(), "Hey");
    EXPECT_TRUE(openNames().empty());
}

// A talk screen without the children the talk looks for, and a girl without an animation
// controller or a subtitle label.
class BareTalkTest : public GirlTest {
protected:
    const char* fixture() const override { return "bare"; }
};

TEST_F(BareTalkTest, ATalkScreenWithoutItsLabelsAndAGirlWithoutAnimationStillTalkAndOfferTheButton) {
    ASSERT_EQ(anim, nullptr);
    const double begun = beginTalk(0.01f);
    EXPECT_EQ(openNames(), std::vector<std::string>{"TalkUI(Clone)"});
    EXPECT_EQ(girl->m_State, GirlState::Talk);
    while (openCount("Btn_GameStart(Clone)") == 0 && engine::Time::time() - begun < 2.0) frame(0.01f);
    EXPECT_NEAR(engine::Time::time() - begun, 3 * kStep, 1e-4);
    EXPECT_EQ(girl->m_State, GirlState::Idle);

    closeAllScreens();
    beginTalk(0.01f);
    girl->Skip();
    EXPECT_EQ(openNames(), (std::vector<std::string>{"TalkUI(Clone)", "Btn_GameStart(Clone)"}));
    EXPECT_EQ(girl->m_State, GirlState::Idle);
}

}  // namespace
}  // namespace presentationtest
