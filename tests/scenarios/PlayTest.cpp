// One level played through input: her talk and its skip, a restart, a pick cancelled at the
// bottom of the screen, turning, throwing away, taking a packed piece back out, and her reaction
// when the level ends.
#include "PlayerBot.h"
#include "ScenarioSupport.h"
#include "platform/motion/Animator.h"
#include "presentation/GirdFriend.h"
#include "tray/SlectCubes.h"

namespace scenario {
namespace {

// Plays single levels through replay lines and checks the outcome in two places: the live scene
// objects and the JSON text kept for each frame in frames_. Tests that need packing first call
// startLevel, which gets past her talk, and then let PlayerBot choose and script the moves. Frame
// positions in frames_ are turned into seconds with this step, and some tests empty frames_ midway
// to look only at what follows. Two table-driven fixtures reuse the same helpers for throwing
// pieces away and for her reaction at a level's end.
constexpr float kFrame = 1.0f / 60.0f;

class PlayTest : public Game {
protected:
    void startLevel() { play("waitfor screen Btn_GameStart(Clone)\nclick Btn_GameStart(Clone)\nwaitfor state select\nwait 60"); }
    // The move is chosen first, then its piece is brought into view, and only then are the lines
    // written, because linesFor resolves the piece's screen position at the moment it is called. A
    // failed assertion here ends this helper, not the calling test.
    void packOnce() {
        auto move = PlayerBot::bestMove();
        ASSERT_TRUE(move);
        ASSERT_TRUE(bringIntoView(move->trayIndex));
        play(PlayerBot::linesFor(*move, PlayerBot::Hand::Touch));
    }
    bool screenOpen(const std::string& name) { return gameReplayHooks(engine::Engine::current())->screenOpen(name); }
    engine::GameObject& trayObject() { return *engine().scene().find("Cubes"); }
    Box& box() { return *engine().scene().find("Box")->getComponent<Box>(); }
    SlectCube& trayPiece(int i) { return *trayObject().transform().child(i)->getComponent<SlectCube>(); }
    engine::Animator& herAnimator() { return *engine().scene().find("GirdFriend")->getComponent<engine::Animator>(); }
    // The first tray piece whose model belongs to that class folder ("Small/BadItem/Model_1").
    int pieceShowing(const std::string& cubeClass) {
        for (int i = 0; i < trayObject().transform().childCount(); ++i) {
            const std::string& model = trayPiece(i).whichKindModel;
            // The slash on both sides makes the class match a whole folder name, so "Beach" finds
            // "Small/Beach/Model_1" but not a folder whose name merely contains it.
            if (model.find("/" + cubeClass + "/") != std::string::npos) return i;
        }
        return -1;
    }
    // Frames, counted from the test's start, in which a screen of that name first is open.
    long firstFrameWith(const std::string& screen) {
        // The quotes around the name make it match a complete JSON string. The result is an index
        // into frames_, so after a clear it counts from there; -1 means no frame shows the screen.
        for (size_t i = 0; i < frames_.size(); ++i)
            if (frames_[i].find("\"" + screen + "\"") != std::string::npos) return long(i);
        return -1;
    }
    std::string levelLine() { return engine().scene().find("GirdFriend")->getComponent<GirdFriend>()->Talkcontent[0]; }
};

TEST_F(PlayTest, SheTypesHerLineAndOffersTheStartButtonWhenItIsDone) {
    play("waitfor screen Btn_GameStart(Clone)");
    long talkBegins = firstFrameWith("TalkUI(Clone)");
    long startButton = firstFrameWith("Btn_GameStart(Clone)");
    ASSERT_GE(talkBegins, 0);
    // At 0.05 s a character and 60 frames a second each character takes 3 frames, so a
    // 40-character line should take 120 frames, or 2 s. The check below allows one frame either
    // way, plus a little for rounding.
    double seconds = double(startButton - talkBegins) * kFrame;
    double expected = double(levelLine().size()) * 0.05;  // an English line: one UTF-16 unit a byte
    EXPECT_NEAR(seconds, expected, kFrame + 1e-6);
    // The line grows on the talk screen as she types.
    std::string halfway = frames_[size_t(talkBegins + (startButton - talkBegins) / 2)];
    // The prefix is searched without a closing quote, so a partly typed line matches. The next
    // check includes the closing quote, so it would match only the finished line.
    EXPECT_NE(halfway.find("\"line\":\"" + levelLine().substr(0, 3)), std::string::npos);
    EXPECT_EQ(halfway.find("\"line\":\"" + levelLine() + "\""), std::string::npos);
    EXPECT_NE(last().find("girl")->find("line")->asString(), "");
}

TEST_F(PlayTest, ATapOnTheTalkScreenSkipsToTheStartButtonAndShowsHerWholeLine) {
    play("waitfor screen TalkUI(Clone)\nwait 4\nclick TalkUI(Clone)\nwait 1");
    EXPECT_TRUE(screenOpen("Btn_GameStart(Clone)"));
    EXPECT_EQ(last().find("girl")->find("state")->asString(), "Idle");
    long talkBegins = firstFrameWith("TalkUI(Clone)");
    long skipped = firstFrameWith("Btn_GameStart(Clone)");
    EXPECT_LT(double(skipped - talkBegins) * kFrame, double(levelLine().size()) * 0.05 / 2);
    play("wait 90\nclick Btn_GameStart(Clone)\nwaitfor state select");
    EXPECT_FALSE(screenOpen("TalkUI(Clone)"));
    // From the skip until play begins the talk screen shows all of her line, and nothing else.
    long lastWithTalk = -1;
    engine::JsonError error;
    for (size_t i = size_t(skipped); i < frames_.size(); ++i) {
        auto frame = engine::parseJson(frames_[i], error);
        ASSERT_TRUE(frame);
        // Frames with an empty line are passed over, not failed, since the talk screen closes once
        // play begins; lastWithTalk keeps the latest frame that still had text.
        if (frame->find("girl")->find("line")->asString().empty()) continue;
        EXPECT_EQ(frame->find("girl")->find("line")->asString(), levelLine()) << "frame " << i;
        lastWithTalk = long(i);
    }
    // The script waited 90 frames between the skip and the start click, so the whole line must
    // have stayed up at least that long.
    EXPECT_GE(lastWithTalk, skipped + 90);
}

TEST_F(PlayTest, RestartKeepsTheLevelAndResetsTheFillAndTheMood) {
    startLevel();
    // A packed piece can leave her mood at 0, which would make the reset check below prove
    // nothing. Packing goes on until both fill and mood have moved, four pieces at the most.
    for (int i = 0; i < 4 && (game().moodOfGirgFriend == 0 || game().nowHowMuchFull == 0); ++i) packOnce();
    ASSERT_GT(game().nowHowMuchFull, 0.0f);
    ASSERT_NE(game().moodOfGirgFriend, 0);
    int level = game().whichLevel;
    play("click Pel_GameReStart(Clone)\nwait 2");
    EXPECT_EQ(game().whichLevel, level);
    EXPECT_EQ(game().nowHowMuchFull, 0.0f);
    EXPECT_EQ(game().moodOfGirgFriend, 0);
    EXPECT_EQ(last().find("box")->find("filled")->items().size(), 0u);
    play("waitfor screen Btn_GameStart(Clone)");  // the level starts over with her talk
}

TEST_F(PlayTest, APickDraggedBackIntoTheBottomEighthIsCancelled) {
    startLevel();
    // The 30-pixel rise picks the piece, and the two holds give it frames in which to appear over
    // the box before the checks read it.
    play("touch down @Cubes/0\ntouch move @Cubes/0+0,30\ntouch hold\ntouch hold");
    ASSERT_FALSE(last().find("held")->isNull());
    EXPECT_FALSE(last().find("tray")->items()[0].find("shown")->asBool()) << frames_.back();
    // On a screen 1920 pixels high the bottom eighth ends at 240, so a release at height 200 falls
    // inside it.
    play("touch move 540 200\ntouch hold\ntouch up 540 200\nwait 2");
    EXPECT_TRUE(last().find("held")->isNull());
    EXPECT_TRUE(last().find("tray")->items()[0].find("shown")->asBool());
    EXPECT_EQ(game().gameState, GameState::select);
    EXPECT_EQ(last().find("box")->find("filled")->items().size(), 0u);
}

TEST_F(PlayTest, AStillTapTurnsAPieceAndOneReleasedAPixelAsideDoesNot) {
    startLevel();
    play("touch down @Cubes/1\ntouch hold\ntouch up @Cubes/1\nwait 2");
    EXPECT_EQ(trayPiece(1).HowMonyRadius, 1);
    // One pixel between press and release is enough to stop the turn, so the count stays at 1. The
    // same click without the offset then raises it to 2.
    play("mouse down @Cubes/1\nwait 1\nmouse up @Cubes/1+1,0\nwait 2");
    EXPECT_EQ(trayPiece(1).HowMonyRadius, 1);
    play("mouse down @Cubes/1\nwait 1\nmouse up @Cubes/1\nwait 2");
    EXPECT_EQ(trayPiece(1).HowMonyRadius, 2);
}

struct ThrowRow {
    const char* modelClass;
    int mood;
    std::vector<std::string> lines;  // after "丢弃物品"
    // Null when the throw should set off no reaction.
    const char* trigger;
};

// GoogleTest finds this by argument-dependent lookup and prints the class name instead of the
// struct's raw bytes.
void PrintTo(const ThrowRow& row, std::ostream* os) { *os << row.modelClass; }

class ThrowAwayTest : public PlayTest, public ::testing::WithParamInterface<ThrowRow> {};

TEST_P(ThrowAwayTest, ThrowingAPieceAwayMovesHerMoodByItsClass) {
    const ThrowRow& row = GetParam();
    startLevel();  // level 1 favours Beach
    int piece = pieceShowing(row.modelClass);
    ASSERT_GE(piece, 0) << "no " << row.modelClass << " piece in the tray";
    int before = trayObject().transform().childCount();
    frames_.clear();
    std::string at = "@Cubes/" + std::to_string(piece);
    // The 200 frames last about 3.3 s, longer than the 3 s a thrown piece takes to fall away; a
    // shorter wait would still count it in the tray.
    play("touch down " + at + "\ntouch move " + at + "+0,-15\ntouch move @Trash_Can\ntouch hold\ntouch up @Trash_Can\nwait 200");
    EXPECT_EQ(game().moodOfGirgFriend, row.mood);
    std::vector<std::string> expected{"丢弃物品"};
    expected.insert(expected.end(), row.lines.begin(), row.lines.end());
    std::vector<std::string> logged = logLines();
    // This line may turn up on the way to the can and is not part of the result, so every copy is
    // dropped; the order of the others is kept.
    logged.erase(std::remove(logged.begin(), logged.end(), "放弃丢弃物品"), logged.end());
    EXPECT_EQ(logged, expected);
    EXPECT_EQ(trayObject().transform().childCount(), before - 1);  // fallen away after 3 s
    const auto& history = herAnimator().history();
    // Text cannot be joined to a null pointer, so a row without a trigger searches for an empty
    // name instead.
    bool fired = std::find(history.begin(), history.end(), std::string("trigger ") + (row.trigger ? row.trigger : "")) != history.end();
    EXPECT_EQ(fired, row.trigger != nullptr);
}

// Beach costs as much as DropUnHappyProp because level 1 favours it: throwing away what she likes
// angers her, while BadItem raises her mood by 2 and General leaves it at 0.
INSTANTIATE_TEST_SUITE_P(MoodTable, ThrowAwayTest,
                         ::testing::Values(ThrowRow{"BadItem", 2, {"女朋友非常高兴"}, "Clap"},
                                           ThrowRow{"DropUnHappyProp", -2, {"女朋友极度生气"}, "VaryUnHappy"},
                                           ThrowRow{"Beach", -2, {"女朋友极度生气"}, "VaryUnHappy"},
                                           ThrowRow{"General", 0, {}, nullptr}),
                         [](const auto& info) { return std::string(info.param.modelClass); });

TEST_F(PlayTest, ATapOnAPackedPieceTakesItBackToTheTray) {
    startLevel();
    packOnce();
    ASSERT_EQ(box().setCube().size(), 1u);
    int trayCount = trayObject().transform().childCount();
    frames_.clear();
    // Lifted where it was pressed: the piece has gone back to the tray by then.
    glm::vec2 at = gameReplayHooks(engine::Engine::current())->resolve("Box/3").value_or(glm::vec2(-1.0f));
    std::string where = std::to_string(at.x) + " " + std::to_string(at.y);
    play("touch down " + where + "\ntouch up " + where + "\nwait 2");
    EXPECT_EQ(logLines(), (std::vector<std::string>{"放回来"}));
    EXPECT_EQ(box().setCube().size(), 0u);
    EXPECT_EQ(last().find("box")->find("filled")->items().size(), 0u);
    // trayCount was read after the packing, so the returned piece makes it one more.
    EXPECT_EQ(trayObject().transform().childCount(), trayCount + 1);
    EXPECT_EQ(game().nowHowMuchFull, 0.0f);
}

// She likes the sunglasses: packed, taken back out and packed again, they are still the
// sunglasses, and she is pleased both times.
TEST_F(PlayTest, APieceTakenBackOutComesBackWithItsPropAndPleasesHerAgain) {
    startLevel();  // level 1 favours Beach
    auto packByMouse = [&](int piece) {
        ASSERT_TRUE(bringIntoView(piece, "mouse"));
        auto move = PlayerBot::bestMove(piece);
        ASSERT_TRUE(move);
        play(PlayerBot::linesFor(*move, PlayerBot::Hand::Mouse));
    };
    const int favoured = pieceShowing("Beach");
    ASSERT_GE(favoured, 0) << "no Beach piece in the tray";
    // Copied, not referenced, because the name must outlive the tray piece, which leaves the tray
    // when packed.
    const std::string model = trayPiece(favoured).whichKindModel;
    packByMouse(favoured);
    ASSERT_EQ(box().setCube().size(), 1u);

    // Packed pieces follow the box's first three children, so child 3 is the first one packed. If
    // it cannot be resolved, the point falls off the screen at -1 and the size check below fails.
    glm::vec2 at = gameReplayHooks(engine::Engine::current())->resolve("Box/3").value_or(glm::vec2(-1.0f));
    std::string where = std::to_string(at.x) + " " + std::to_string(at.y);
    play("mouse down " + where + "\nmouse up " + where + "\nwait 2");
    ASSERT_EQ(box().setCube().size(), 0u);
    // A piece taken back out joins the tray as its last child.
    const int back = trayObject().transform().childCount() - 1;
    EXPECT_EQ(trayPiece(back).whichKindModel, model);
    EXPECT_EQ(trayPiece(back).m_CubeClass, Cubeclass::Beach);
    EXPECT_EQ(last().find("tray")->items().back().find("model")->asString(), model);

    packByMouse(back);
    ASSERT_EQ(box().setCube().size(), 1u);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"女朋友开心", "放回来", "女朋友开心"}));
    // Two pleased packings end at 2, so taking the piece out in between must not cost her the
    // first gain.
    EXPECT_EQ(game().moodOfGirgFriend, 2);
}

// A level number the table does not hold (set by hand: the flow never gets there) favours no
// class: a packed piece gets her ordinary or cross reaction, and nothing breaks.
TEST_F(PlayTest, APiecePackedAtALevelOutsideTheTableIsFavouredByNoClass) {
    startLevel();
    const int levels = int(game().levels.size());
    // Levels count from 1, so the table's size is its last valid number; with three levels this
    // sets 4.
    game().whichLevel = levels + 1;
    frames_.clear();
    packOnce();
    std::vector<std::string> reactions;
    for (const std::string& line : logLines())
        if (line.starts_with("女朋友")) reactions.push_back(line);
    ASSERT_EQ(reactions.size(), 1u);
    EXPECT_NE(reactions[0], "女朋友开心");
    EXPECT_LE(game().moodOfGirgFriend, 0);
    EXPECT_EQ(box().setCube().size(), 1u);
}

struct LevelEndRow {
    const char* label;
    int mood;              // the mood she ends the level in
    const char* reaction;  // the trigger she fires, or ""
};

void PrintTo(const LevelEndRow& row, std::ostream* os) { *os << row.label; }

class LevelEndTest : public PlayTest, public ::testing::WithParamInterface<LevelEndRow> {};

TEST_P(LevelEndTest, AtTheLevelsEndSheClapsSulksOrDoesNothing) {
    startLevel();
    // The limit of 40 makes a level that never ends fail at the next assertion instead of looping
    // forever.
    for (int i = 0; i < 40 && !screenOpen("Pel_NextLevel(Clone)"); ++i) packOnce();
    ASSERT_TRUE(screenOpen("Pel_NextLevel(Clone)"));
    // Set after the last pack, since packing moves the mood too, and before the click that makes
    // her react.
    game().moodOfGirgFriend = GetParam().mood;
    size_t calls = herAnimator().history().size();
    play("click Btn_Next\nwait 2");
    // Only calls made after the click count, so an earlier Clap from packing cannot pass for the
    // final one. The clamp keeps the start within the history should it have become shorter: 12
    // calls before and 5 now give an empty range.
    std::vector<std::string> after(herAnimator().history().begin() + std::ptrdiff_t(std::min(calls, herAnimator().history().size())),
                                   herAnimator().history().end());
    bool clap = std::find(after.begin(), after.end(), "trigger Clap") != after.end();
    bool sulk = std::find(after.begin(), after.end(), "trigger UnHappy") != after.end();
    // Compared as std::string because == on two char pointers would compare addresses. An empty
    // reaction makes both expectations false.
    EXPECT_EQ(clap, std::string(GetParam().reaction) == "Clap");
    EXPECT_EQ(sulk, std::string(GetParam().reaction) == "UnHappy");
    play("waitfor level 2");
}

// One row for each sign of the mood: above zero she claps, below zero she sulks, and at exactly
// zero she fires neither trigger.
INSTANTIATE_TEST_SUITE_P(Mood, LevelEndTest,
                         ::testing::Values(LevelEndRow{"Happy", 3, "Clap"}, LevelEndRow{"Cross", -1, "UnHappy"},
                                           LevelEndRow{"Even", 0, ""}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace scenario
