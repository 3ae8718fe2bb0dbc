// The screens on the game's real templates: each button posts its event once and closes its own
// screen, the loading screen's half second, the fill bar that climbs a thousandth a frame and
// never goes down, and the next-level screen that closes when the box is no longer full enough.
#include <cmath>
#include <string>
#include <vector>

#include "PresentationTestSupport.h"

namespace presentationtest {
namespace {

// Drives the game's screens through GameManager and simulated input: a test opens a template by
// path, steps frames of a fixed length, then reads the events received, the screens still open and
// the slider values. The tests steer the screens by writing whichLevel and nowHowMuchFull on the
// one shared GameManager. That state outlives a case, so the loops that open a screen per case
// first close what the previous case left. Where events are counted, received is cleared before
// the part under test begins.
constexpr const char* kFillBar = "Prefabs/UIs/Pel_HowMuchFull";

class ScreensTest : public PresentationTest {
protected:
    // A fatal failure in the base SetUp only returns from that function, so it is checked here
    // before the levels are loaded. Levels count from 1: level 1 has condition 0.5, level 2 has
    // 0.25 and level 3 has 0.75.
    void SetUp() override {
        PresentationTest::SetUp();
        if (HasFatalFailure()) return;
        initLevels({0.5f, 0.25f, 0.75f});
    }

    // Opens a screen as its opener would and runs its first frame.
    engine::GameObject* open(const std::string& path, float dt = 0.01f) {
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The first frame already reacts to the level and the fill ratio, so
        // callers set those before opening a screen that has to stay.
        EXPECT_TRUE(GameManager::Istance().addUI(path)) << path;
        engine::GameObject* screen = GameManager::Istance().GetTopUI().get();
        frame(dt);
        return screen;
    }
};

TEST_F(ScreensTest, EachButtonPostsItsEventOnceAndClosesOnlyItsOwnScreen) {
    struct Case {
        const char* path;
        const char* screen;
        const char* button;  // the object holding the button, "" for the screen itself
        const char* event;
        // Whether the press also puts nowHowMuchFull back to 0; otherwise it must keep the 0.6 set
        // below.
        bool zeroesFill;
    };
    const std::vector<Case> cases{
        {"Prefabs/UIs/Btn_GameStart", "Btn_GameStart(Clone)", "", "BegainPlay", false},
        {"Prefabs/UIs/Pel_GameReStart", "Pel_GameReStart(Clone)", "", "GameAgain", false},
        {"Prefabs/UIs/Pel_NextLevel", "Pel_NextLevel(Clone)", "Btn_Next", "NextLevel", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        closeAllScreens();
        // A frame runs between closing and clearing, so that anything posted while the old screens
        // go is not counted for this case.
        frame(0.01f);
        received.clear();
        // Above the threshold of level 1, so the next-level screen stays while it waits.
        GameManager::Istance().nowHowMuchFull = 0.6f;
        engine::GameObject* screen = open(c.path);
        ASSERT_NE(screen, nullptr);
        // The Ref turns false once the object is destroyed, which the raw pointer could not show.
        engine::Ref<engine::GameObject> handle(screen);
        // Another screen above it, which the press must leave alone.
        open(kFillBar);
        engine::GameObject* button = std::string(c.button).empty() ? screen : screen->findInHierarchy(c.button);
        ASSERT_NE(button, nullptr);
        // Taken before the press, since the button goes away with its screen; the second press
        // needs the same spot.
        const glm::vec2 at = engine::uiScreenRect(*button)->center();

        pressAt(at, 0.01f);
        // Fatal, because the lines below index received[0].
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].name, c.event);
        EXPECT_TRUE(emptyData(received[0].data));
        // Comparing the whole list shows both that the pressed screen left and that the fill bar
        // above it stayed.
        EXPECT_EQ(openNames(), std::vector<std::string>{"Pel_HowMuchFull(Clone)"});
        EXPECT_FALSE(handle) << "the screen is destroyed";
        EXPECT_FLOAT_EQ(GameManager::Istance().nowHowMuchFull, c.zeroesFill ? 0.0f : 0.6f);

        // Gone, it cannot be pressed twice.
        pressAt(at, 0.01f);
        // A few more frames give a late second event time to show up.
        frames(5, 0.01f);
        EXPECT_EQ(received.size(), 1u);
    }
}

TEST_F(ScreensTest, TheLoadingScreenClosesAndPostsOnceHalfASecondAfterItsFirstFrame) {
    // Frame times that divide half a second evenly and ones that do not: at 0.03 s, 16 frames make
    // 0.48 s and the 17th makes 0.51 s, so the event comes 0.01 s late.
    for (float dt : {0.01f, 1.0f / 60.0f, 0.03f, 0.1f}) {
        SCOPED_TRACE("frame time " + std::to_string(dt));
        closeAllScreens();
        frame(dt);
        received.clear();
        ASSERT_TRUE(GameManager::Istance().addUI("Prefabs/UIs/Pel_FakeLoad"));
        engine::Ref<engine::GameObject> screen = GameManager::Istance().GetTopUI();
        auto* panel = screen->getComponent<Panel_FakeLoad>();
        ASSERT_NE(panel, nullptr);
        frame(dt);
        ASSERT_TRUE(panel->started());
        // Read after the frame in which the panel started, so the half second is measured from
        // that frame and not from addUI.
        const double firstFrame = engine::Time::time();

        // The two-second cap ends the loop if no event ever comes; the assertion after it then
        // fails instead of the test hanging.
        while (received.empty() && engine::Time::time() - firstFrame < 2.0) {
            EXPECT_EQ(openCount("Pel_FakeLoad(Clone)"), 1) << engine::Time::time() - firstFrame << " s in";
            frame(dt);
        }
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].name, "GameStartPlay");
        EXPECT_TRUE(emptyData(received[0].data));
        const double after = received[0].time - firstFrame;
        // The margin absorbs rounding in the summed frame times. The upper bound allows less than
        // one frame of delay, as the event belongs to the first frame that reaches the half
        // second.
        EXPECT_GE(after, 0.5 - 1e-6);
        EXPECT_LT(after, 0.5 + dt);
        EXPECT_EQ(openCount("Pel_FakeLoad(Clone)"), 0);
        EXPECT_FALSE(screen);
        // About one more second of frames, 33 of them at 0.03 s, to show that the event does not
        // repeat.
        frames(int(1.0f / dt), dt);
        EXPECT_EQ(received.size(), 1u);
    }
}

TEST_F(ScreensTest, TheFillBarMarkShowsTheCurrentLevelsCondition) {
    // Read from the template itself, as this is what the mark must still show when the level has
    // no entry in the table.
    const float templateValue =
        engine::Resources::load(kFillBar)->findInHierarchy("Cue")->getComponent<engine::Slider>()->value();
    struct Case {
        int level;
        bool inTable;
    };
    // Levels 4 and 0 lie just past either end of the three-entry table.
    for (const Case& c : {Case{1, true}, Case{2, true}, Case{3, true}, Case{4, false}, Case{0, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        closeAllScreens();
        GameManager::Istance().whichLevel = c.level;
        engine::GameObject* screen = open(kFillBar);
        auto* panel = screen->getComponent<Panel_HowMuchFull>();
        ASSERT_NE(panel->Cue_bar.get(), nullptr);
        const auto& levels = GameManager::Istance().levels;
        // The index is worked out only for levels in the table: level 3 reads levels[2], 0.75,
        // while level 0 would wrap round to a huge index.
        EXPECT_FLOAT_EQ(panel->Cue_bar->value(), c.inTable ? levels[size_t(c.level - 1)].clearancecondition : templateValue);
    }
}

TEST_F(ScreensTest, TheFillBarClimbsAThousandthASixtiethOfASecondUntilJustPastTheFillRatio) {
    struct Case {
        const char* name;
        float start, fill;
        bool climbs;
    };
    const std::vector<Case> cases{
        {"a bar behind the fill ratio", 0.2f, 0.5f, true},
        {"a bar exactly at the fill ratio", 0.3f, 0.3f, true},
        // After one step the bar stands exactly at the ratio: not past it yet, so it climbs once more.
        {"a bar that meets the fill ratio on its way", 0.25f, 0.25f + Panel_HowMuchFull::kStep, true},
        {"a bar ahead of the fill ratio", 0.4f, 0.2f, false},
        {"an empty box and an empty bar", 0.0f, 0.0f, false},
        {"an empty box and a bar part way", 0.5f, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closeAllScreens();
        GameManager::Istance().nowHowMuchFull = 0.0f;
        engine::GameObject* screen = open(kFillBar);
        auto* panel = screen->getComponent<Panel_HowMuchFull>();
        engine::Slider& bar = *panel->m_Slider;
        bar.setValue(c.start);
        GameManager::Istance().nowHowMuchFull = c.fill;

        // Every frame that begins with the bar not yet past a fill ratio above zero lifts it one
        // step; any other frame leaves it alone.
        int climbed = 0, resting = 0;
        for (int f = 0; f < 1000 && resting < 20; ++f) {
            const float before = bar.value();
            frame(1.0f / 60.0f);
            if (c.fill != 0.0f && before <= c.fill) {
                ++climbed;
                EXPECT_NEAR(bar.value() - before, Panel_HowMuchFull::kStep, 1e-6) << "frame " << f;
            } else {
                ++resting;
                EXPECT_EQ(bar.value(), before) << "frame " << f;
            }
        }
        EXPECT_FALSE(engine().routineRunning(*panel, "Add"));
        if (c.climbs) {
            EXPECT_GT(bar.value(), c.fill);
            EXPECT_LE(bar.value(), c.fill + Panel_HowMuchFull::kStep + 1e-5);
            const double expected = (c.fill - c.start) / Panel_HowMuchFull::kStep + 1;
            EXPECT_NEAR(climbed, expected, 2.0);
        } else {
            EXPECT_EQ(climbed, 0);
            EXPECT_FLOAT_EQ(bar.value(), c.start);
        }
    }
}

TEST_F(ScreensTest, TheFillBarNeverMovesDownAndClimbsAgainOnceTheRatioPassesIt) {
    GameManager& game = GameManager::Istance();
    engine::GameObject* screen = open(kFillBar);
    engine::Slider& bar = *screen->getComponent<Panel_HowMuchFull>()->m_Slider;
    game.nowHowMuchFull = 0.05f;
    frames(100, 0.01f);
    const float rested = bar.value();
    ASSERT_GT(rested, 0.05f);

    for (float lower : {0.02f, 0.0f, rested - 0.0005f}) {
        SCOPED_TRACE("fill ratio " + std::to_string(lower));
        game.nowHowMuchFull = lower;
        frames(30, 0.01f);
        EXPECT_FLOAT_EQ(bar.value(), rested);
        // Only an empty box hides the green, so the bar says the box is empty.
        EXPECT_EQ(bar.fill->activeSelf(), lower != 0.0f);
    }
    game.nowHowMuchFull = 0.08f;
    frames(60, 0.01f);
    EXPECT_GT(bar.value(), 0.08f);
    EXPECT_LE(bar.value(), 0.08f + Panel_HowMuchFull::kStep + 1e-5);
}

TEST_F(ScreensTest, TheNextLevelScreenClosesItselfOnlyBelowTheCondition) {
    struct Case {
        const char* name;
        int level;
        float fill;
        bool stays;
    };
    // Only a ratio strictly below the current level's own condition closes the screen: 0.2 is
    // under level 2's 0.25. Level 5 has no condition to fall below, so 0.1 leaves it open.
    const std::vector<Case> cases{
        {"below the condition", 1, 0.4f, false},
        {"exactly at the condition", 1, 0.5f, true},
        {"above the condition", 1, 0.6f, true},
        {"below another level's condition", 2, 0.2f, false},
        {"a level outside the table", 5, 0.1f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closeAllScreens();
        frame(0.01f);
        received.clear();
        GameManager::Istance().whichLevel = c.level;
        GameManager::Istance().nowHowMuchFull = c.fill;
        ASSERT_TRUE(GameManager::Istance().addUI("Prefabs/UIs/Pel_NextLevel"));
        // The screen may close in its very first frame, so the Ref is taken before any frame runs,
        // which open() would not allow.
        engine::Ref<engine::GameObject> screen = GameManager::Istance().GetTopUI();
        frames(10, 0.01f);
        EXPECT_EQ(openCount("Pel_NextLevel(Clone)"), c.stays ? 1 : 0);
        EXPECT_EQ(bool(screen), c.stays);
        EXPECT_TRUE(received.empty()) << "closing by itself posts nothing";
    }

    // Open while passed, then a piece comes back out and the ratio drops below the condition.
    closeAllScreens();
    GameManager::Istance().whichLevel = 1;
    GameManager::Istance().nowHowMuchFull = 0.6f;
    engine::GameObject* screen = open("Prefabs/UIs/Pel_NextLevel");
    frames(5, 0.01f);
    ASSERT_EQ(openCount("Pel_NextLevel(Clone)"), 1);
    // 0.45 is below level 1's 0.5, and a single frame must be enough to close and destroy the
    // screen.
    GameManager::Istance().nowHowMuchFull = 0.45f;
    engine::Ref<engine::GameObject> handle(screen);
    frame(0.01f);
    EXPECT_EQ(openCount("Pel_NextLevel(Clone)"), 0);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace presentationtest
