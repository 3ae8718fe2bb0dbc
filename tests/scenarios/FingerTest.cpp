// The core gesture under a real finger, played through input: a quick flick picks the piece it
// starts on, the same finger speed feels the same at any frame rate, a touch the system cancels
// gives the held piece back and does nothing to the tray, and a press lands on one target only.
#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "PlayerBot.h"
#include "ScenarioSupport.h"
#include "app/ReplayHooks.h"
#include "platform/engine/Viewport.h"
#include "platform/ui/Ui.h"
#include "platform/world/Camera.h"
#include "platform/world/Physics.h"
#include "presentation/Screens.h"
#include "tray/SlectCubes.h"

namespace scenario {
namespace {

std::string at(glm::vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

class FingerTest : public Game {
protected:
    void startLevel() { play("waitfor screen Btn_GameStart(Clone)\nclick Btn_GameStart(Clone)\nwaitfor state select\nwait 60"); }
    // Plays on another screen than the golden replays' 1080 x 1920; what it plays is then no
    // replay of its own to keep.
    void onScreen(int width, int height) {
        engine().inputQueue().setScreenSize(width, height);
        keepNoReplay_ = true;
    }
    void TearDown() override {
        if (keepNoReplay_) played_.clear();
        Game::TearDown();
    }
    SlectCubes& tray() { return *engine().scene().find("Cubes")->getComponent<SlectCubes>(); }
    glm::vec2 pieceAt(int i) { return gameReplayHooks(engine::Engine::current())->resolve("Cubes/" + std::to_string(i)).value_or(glm::vec2(-1.0f)); }
    std::vector<std::string> soundsSince(size_t frame) {
        std::vector<std::string> sounds;
        engine::JsonError error;
        for (size_t i = frame; i < frames_.size(); ++i)
            if (auto json = engine::parseJson(frames_[i], error))
                for (const auto& s : json->find("sounds")->items()) sounds.push_back(s.asString());
        return sounds;
    }

    std::vector<double> turnsInTheRow() {
        std::vector<double> turns;
        const engine::Json frame = last();
        for (const auto& piece : frame.find("tray")->items()) turns.push_back(piece.find("turns")->asNumber());
        return turns;
    }

    bool keepNoReplay_ = false;
};

// --- a quick flick ---------------------------------------------------------------------------

struct FlickCase {
    float cssPixels;  // how far the finger goes in its one frame, in a 390 x 844 phone's CSS pixels
    float lean;       // degrees from straight up, toward larger x when positive
    int hertz;
    bool picks;
};

void PrintTo(const FlickCase& c, std::ostream* os) {
    *os << c.cssPixels << " CSS px, leaning " << c.lean << " degrees, at " << c.hertz << " Hz";
}

class FastFlickTest : public FingerTest, public ::testing::WithParamInterface<FlickCase> {};

// A 390 x 844 phone at pixel ratio 3 draws 780 x 1688 pixels: two a CSS pixel. A flick of 40 or
// 80 CSS px in one frame has carried the finger off the piece by the frame's end; it picks the
// piece it started on all the same. The thresholds are the game's: upward more than 10 pixels a
// sixtieth of a second, steeper than 45 degrees, and leaning toward larger x by less than 10.
INSTANTIATE_TEST_SUITE_P(
    Flicks, FastFlickTest,
    ::testing::Values(FlickCase{6, 0, 60, true}, FlickCase{12, 0, 60, true}, FlickCase{20, 0, 60, true},
                      FlickCase{40, 0, 60, true}, FlickCase{80, 0, 60, true}, FlickCase{80, -30, 60, true},
                      FlickCase{40, -30, 120, true}, FlickCase{6, 30, 60, true}, FlickCase{12, 30, 60, false},
                      FlickCase{6, 0, 120, true}, FlickCase{80, 0, 120, true}, FlickCase{4, 0, 60, false}),
    [](const ::testing::TestParamInfo<FlickCase>& info) {
        const FlickCase& c = info.param;
        return std::to_string(int(c.cssPixels)) + "px_" + (c.lean < 0 ? "left" : c.lean > 0 ? "right" : "up") +
               std::to_string(int(std::fabs(c.lean))) + "_" + std::to_string(c.hertz) + "Hz";
    });

TEST_P(FastFlickTest, AOneFrameFlickPicksThePieceItStartsOn) {
    const FlickCase& c = GetParam();
    onScreen(780, 1688);
    startLevel();
    const glm::vec2 start = pieceAt(1);
    const float length = c.cssPixels * 2.0f, lean = glm::radians(c.lean);
    const glm::vec2 end = start + length * glm::vec2(std::sin(lean), std::cos(lean));
    play("dt " + std::to_string(1.0 / c.hertz) + "\ntouch down " + at(start) + "\ntouch move " + at(end) + "\ntouch hold");
    EXPECT_EQ(tray().choiceCube() != nullptr, c.picks);
}

// --- the same feel at any frame rate -----------------------------------------------------------

class FrameRateTest : public FingerTest, public ::testing::WithParamInterface<float> {
protected:
    float dt() const { return GetParam(); }
    // Every script starts at 1/60 s a frame: this one plays at the rate under test.
    void playAtRate(const std::string& script) { play("dt " + std::to_string(dt()) + "\n" + script); }
    // Frames in `seconds`, at this frame rate.
    int framesIn(float seconds) const { return int(std::lround(seconds / dt())); }
};

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateTest, ::testing::Values(1.0f / 30, 1.0f / 60, 1.0f / 120, 1.0f / 144),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return std::to_string(int(std::lround(1.0f / info.param))) + "Hz";
                         });

// A finger going up at 12 pixels a sixtieth of a second picks, at 9 it does not, whatever the
// length of a frame.
TEST_P(FrameRateTest, TheSameFingerSpeedPicksOrNotAlike) {
    startLevel();
    for (const float speed : {9.0f, 12.0f}) {
        const glm::vec2 start = pieceAt(1);
        const glm::vec2 end = start + glm::vec2(0.0f, speed * dt() * 60.0f);
        playAtRate("touch down " + at(start) + "\ntouch move " + at(end) + "\ntouch hold");
        EXPECT_EQ(tray().choiceCube() != nullptr, speed > 10.0f) << speed << " pixels a sixtieth";
        // Let go a little aside, so that the press turns nothing.
        playAtRate("touch up " + at(end + glm::vec2(3, 0)) + "\nwait " + std::to_string(framesIn(0.2f)));
    }
}

// A drag along the row at 300 pixels a second for half a second scrolls the row as far, give or
// take the step of one frame at 30 Hz, and the fill bar climbs after a packed piece as fast.
TEST_P(FrameRateTest, TheSameDragScrollsAsFarAndTheBarClimbsAsFast) {
    startLevel();
    const float perFrame = 300.0f * dt();
    glm::vec2 finger{900.0f, 250.0f};
    playAtRate("touch down " + at(finger));
    finger.x -= 120.0f;  // past the threshold
    playAtRate("touch move " + at(finger));
    for (int i = 0; i < framesIn(0.5f); ++i) {
        finger.x -= perFrame;
        playAtRate("touch move " + at(finger));
    }
    const float scrolled = tray().moveRecod;
    playAtRate("touch hold");
    EXPECT_NEAR(scrolled, tray().moveSpeed * (0.5f + dt()), tray().moveSpeed / 30.0f);
    playAtRate("touch up " + at(finger) + "\nwait " + std::to_string(framesIn(3.0f)));

    // Pack one piece, then time the bar from the frame the fill rises to the frame it passes it.
    auto move = PlayerBot::bestMove();
    ASSERT_TRUE(move);
    ASSERT_TRUE(bringIntoView(move->trayIndex));
    const engine::GameObject* screen = engine().scene().find("Pel_HowMuchFull(Clone)");
    ASSERT_TRUE(screen);
    const engine::Slider& bar = *screen->getComponent<Panel_HowMuchFull>()->m_Slider;
    std::string error;
    auto script = engine::ReplayScript::parse(
        "dt " + std::to_string(dt()) + "\n" + PlayerBot::linesFor(*move, PlayerBot::Hand::Touch) + "\nwait " +
            std::to_string(framesIn(4.0f)),
        error);
    ASSERT_TRUE(script) << error;
    double filledAt = -1, passedAt = -1;
    playThrough(std::move(*script), [&] {
        const float fill = game().nowHowMuchFull;
        if (filledAt < 0 && fill > 0) filledAt = engine::Time::time();
        if (filledAt >= 0 && passedAt < 0 && bar.value() > fill) passedAt = engine::Time::time();
    });
    ASSERT_GT(filledAt, 0) << "nothing was packed";
    ASSERT_GT(passedAt, 0) << "the bar never passed the fill";
    // The bar climbs 0.06 a second from zero.
    EXPECT_NEAR(passedAt - filledAt, game().nowHowMuchFull / 0.06, 1.0 / 30);
}


// --- a touch the system cancels --------------------------------------------------------------

// A call or a system gesture takes the finger while a piece is in hand: the piece goes back to
// its slot, as over no valid spot, and the next tap anywhere packs nothing.
TEST_F(FingerTest, ACancelledTouchGivesTheHeldPieceBackAndTheNextTapPacksNothing) {
    startLevel();
    play("touch down @Cubes/0\ntouch move @Cubes/0+0,30\ntouch move 540 900\ntouch move 640 1000\ntouch hold");
    ASSERT_FALSE(last().find("held")->isNull());
    const size_t cancelled = frames_.size();
    play("touch cancel\nwait 2");
    EXPECT_TRUE(last().find("held")->isNull());
    EXPECT_EQ(game().gameState, GameState::select);
    EXPECT_TRUE(last().find("tray")->items()[0].find("shown")->asBool());
    EXPECT_EQ(soundsSince(cancelled), std::vector<std::string>{"refused"});

    play("touch down 540 1700\ntouch up 540 1700\nwait 2\nclick Btn_Sound\nwait 2");
    EXPECT_EQ(last().find("box")->find("filled")->items().size(), 0u);
    EXPECT_EQ(game().nowHowMuchFull, 0.0f);
}

// A cancelled press over the tray: a still one turns nothing, and a piece dragged onto the trash
// can is not thrown away.
TEST_F(FingerTest, ACancelledPressOverTheTrayTurnsAndThrowsAwayNothing) {
    startLevel();
    const int pieces = int(tray().cubes().size());
    play("touch down @Cubes/1\ntouch hold\ntouch cancel\nwait 2");
    EXPECT_EQ(tray().cubes()[1]->getComponent<SlectCube>()->HowMonyRadius, 0);
    play("touch down @Cubes/1\ntouch move @Cubes/1+0,-15\ntouch move @Trash_Can\ntouch hold\ntouch cancel\nwait 200");
    EXPECT_EQ(int(tray().cubes().size()), pieces);
    EXPECT_EQ(game().moodOfGirgFriend, 0);
    EXPECT_EQ(tray().dropOne(), nullptr);
    EXPECT_TRUE(last().find("tray")->items()[1].find("shown")->asBool());
}

// --- one press, one target -----------------------------------------------------------------

// In a landscape window the portrait game stands in the middle; a flick on the bars beside it,
// level with the row, picks nothing that no one can see.
TEST_F(FingerTest, AFlickBesideTheGamesFrameActsOnNothing) {
    onScreen(1280, 720);
    startLevel();
    const engine::Rect frame = engine::gameViewport(1280, 720);
    // The row runs on past the frame's right edge, where no one sees it.
    int beside = 0;
    for (int i = 0; i < int(tray().cubes().size()); ++i) {
        const glm::vec2 piece = pieceAt(i);
        if (frame.contains(piece)) continue;
        ++beside;
        const glm::vec2 end = piece + glm::vec2(0, 12);
        play("touch down " + at(piece) + "\ntouch move " + at(end) + "\ntouch hold\ntouch up " + at(end) + "\nwait 2");
        EXPECT_EQ(tray().choiceCube(), nullptr) << "piece " << i;
        EXPECT_EQ(game().gameState, GameState::select) << "piece " << i;
        const std::vector<double> turnsBefore = turnsInTheRow();
        play("mouse down " + at(piece) + "\nwait 1\nmouse up " + at(piece) + "\nwait 2");
        EXPECT_EQ(turnsInTheRow(), turnsBefore) << "piece " << i;
    }
    EXPECT_GT(beside, 0) << "no piece of the row lies beside the frame";
}

struct Shape {
    int width, height;
    const char* name;
};

class NextButtonTest : public FingerTest, public ::testing::WithParamInterface<Shape> {};

INSTANTIATE_TEST_SUITE_P(Shapes, NextButtonTest,
                         ::testing::Values(Shape{1080, 1920, "phone9x16"}, Shape{780, 1688, "tallPhone"},
                                           Shape{720, 1280, "smallPhone"}, Shape{900, 2100, "phone9x21"},
                                           Shape{1280, 720, "landscape"}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// The next-level button stands clear of the row on every screen shape, and a press on it ends
// the level without turning the piece under it.
TEST_P(NextButtonTest, TheNextLevelButtonIsOffTheRowAndAPressOnItTurnsNothing) {
    onScreen(GetParam().width, GetParam().height);
    startLevel();
    packUntilTheNextLevel();
    if (HasFatalFailure()) return;
    const engine::GameObject* button = engine().scene().find("Btn_Next");
    ASSERT_TRUE(button);
    engine::Rect rect;
    for (const auto& element : engine().service<engine::UiSystem>().drawList())
        if (element.object == button) rect = element.rect;
    ASSERT_GT(rect.width, 0.0f);
    // Every piece's tap point, and a thumb's reach around it, lies below the button.
    for (size_t i = 0; i < tray().cubes().size(); ++i) EXPECT_LT(pieceAt(int(i)).y + 60.0f, rect.y) << "piece " << i;

    const size_t pressed = frames_.size();
    const std::vector<double> turnsBefore = turnsInTheRow();
    play("touch down " + at(rect.center()) + "\ntouch up " + at(rect.center()));
    const std::vector<std::string> sounds = soundsSince(pressed);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "button"), sounds.end());
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "turn"), sounds.end());
    EXPECT_EQ(turnsInTheRow(), turnsBefore);
}

// --- what the player sees ------------------------------------------------------------------------

// Dragged over the trash can, a piece rides on the rim, whole in sight, and the can feels it.
TEST_F(FingerTest, APieceOverTheTrashCanRidesOnItsRim) {
    startLevel();
    play("touch down @Cubes/1\ntouch move @Cubes/1+0,-15\ntouch move @Trash_Can\ntouch hold\ntouch hold");
    const engine::GameObject* dragged = tray().dropOne();
    ASSERT_TRUE(dragged);
    EXPECT_TRUE(tray().isCoulsDrop);
    const engine::GameObject& rim = *engine().scene().find("Trash_Can")->transform().child(1);
    ASSERT_EQ(rim.name(), "Rim");
    const float rimTop = rim.transform().position().y + 0.5f * rim.transform().lossyScale().y;
    // The piece's shape reaches this far below its place: its lowest cell stands on the rim.
    const auto* shape = dragged->transform().child(1)->getComponent<engine::BoxCollider>();
    ASSERT_TRUE(shape);
    const float bottom = shape->worldCenter().y - 0.5f * shape->size.y;
    EXPECT_GE(bottom, rimTop - 0.005f);
    play("touch up @Trash_Can\nwait 10");
}

// --- thumb-sized targets -----------------------------------------------------------------------

// On a 360 x 640 phone at pixel ratio 2 (720 x 1280 pixels) a thumb covers 44 CSS px, 88 pixels.
constexpr float kThumb = 88.0f;

class ThumbTest : public FingerTest {
protected:
    // The middle of each piece's shapes on screen, in row order.
    std::vector<glm::vec2> middles() {
        std::vector<glm::vec2> found;
        for (const auto& ref : tray().cubes()) {
            glm::vec2 low(1e9f), high(-1e9f);
            for (const glm::vec2 at : cornersOnScreen(*ref)) {
                low = glm::min(low, at);
                high = glm::max(high, at);
            }
            found.push_back((low + high) * 0.5f);
        }
        return found;
    }
    // Point k of piece i's thumb area as the row stands now: its corners (a pixel in) and the
    // middles of its sides. None where another piece's middle is as near along the row (that
    // piece has the point) or outside the frame.
    std::optional<glm::vec2> thumbPoint(size_t i, int k) {
        const std::vector<glm::vec2> all = middles();
        const float r = kThumb / 2 - 1;
        const glm::vec2 offsets[] = {{-r, -r}, {r, -r}, {-r, r}, {r, r}, {-r, 0}, {r, 0}, {0, -r}, {0, r}};
        const glm::vec2 p = all[i] + offsets[k];
        if (!engine::gameViewport().contains(p)) return std::nullopt;
        for (size_t j = 0; j < all.size(); ++j)
            if (j != i && std::fabs(p.x - all[j].x) <= std::fabs(offsets[k].x)) return std::nullopt;
        return p;
    }
};

// A still tap anywhere in a piece's thumb area turns that piece and no other; a flick up from
// there picks it and a flick down starts dragging it toward the trash.
TEST_F(ThumbTest, EveryPieceTakesAThumbAnywhereInItsArea) {
    onScreen(720, 1280);
    startLevel();
    for (size_t i = 0; i < tray().cubes().size(); ++i) {
        for (int k = 0; k < 8; ++k) {
            // A turn moves the row: each point is found again where the row stands.
            const std::optional<glm::vec2> p = thumbPoint(i, k);
            if (!p) continue;
            SCOPED_TRACE("piece " + std::to_string(i) + " at " + at(*p));
            std::vector<double> turns = turnsInTheRow();
            play("touch down " + at(*p) + "\ntouch up " + at(*p) + "\nwait 2");
            turns[i] = std::fmod(turns[i] + 1, 4.0);  // a fourth turn is the piece as it began
            EXPECT_EQ(turnsInTheRow(), turns);
        }
        const std::optional<glm::vec2> p = thumbPoint(i, 0);
        if (!p) continue;
        play("touch down " + at(*p) + "\ntouch move " + at(*p + glm::vec2(0, 30)) + "\ntouch hold");
        EXPECT_EQ(tray().choiceCube(), tray().cubes()[i].get()) << "piece " << i;
        play("touch move 360 60\ntouch hold\ntouch up 360 60\nwait 3");  // given up in the bottom eighth
        play("touch down " + at(*p) + "\ntouch move " + at(*p + glm::vec2(0, -15)) + "\ntouch hold");
        EXPECT_EQ(tray().dropOne(), tray().cubes()[i].get()) << "piece " << i;
        play("touch up " + at(*p + glm::vec2(60, -15)) + "\nwait 3");
    }
}

// Sound and Restart stand at least a thumb tall on every phone: 44 CSS px is a share of the
// frame's width, since the game's canvas is as wide as the frame on a portrait phone.
TEST_P(NextButtonTest, SoundAndRestartAreAThumbTall) {
    onScreen(GetParam().width, GetParam().height);
    startLevel();
    const float thumb = 44.0f / 360.0f * engine::gameViewport().width;
    for (const char* name : {"Btn_Sound", "Pel_GameReStart(Clone)"}) {
        const engine::GameObject* button = engine().scene().find(name);
        ASSERT_TRUE(button) << name;
        for (const auto& element : engine().service<engine::UiSystem>().drawList()) {
            if (element.object != button) continue;
            EXPECT_GE(element.rect.height, thumb) << name;
        }
    }
}

}  // namespace
}  // namespace scenario
