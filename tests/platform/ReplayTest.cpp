// Replay scripts: what the parser refuses (with the line), and how the player turns commands into
// frames of input.
#include "TestSupport.h"

#include "platform/headless/Replay.h"

using namespace engine;

namespace {

// Checks both halves of replaying a script. ReplayScript::parse turns text into commands, or
// returns nothing and a message that names the line; the parse tests compare that message whole.
// ReplayPlayer then turns commands into queued input one frame at a time, asking its hooks where
// named objects are and which level is on. The run tests go through play(), which alternates the
// player's next() with an engine frame and writes down the input the game would see, so they can
// compare a run line by line.
TEST(ReplayParseTest, ABadLineIsReportedWithItsNumber) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"dt 0.02\nwait\n", "line 2: 'wait' takes 1 argument"},
        {"wait -3", "line 1: wait takes a number of frames from 0 to 36000"},
        {"wait 3x", "line 1: wait takes a number of frames from 0 to 36000"},
        {"wait 36001", "line 1: wait takes a number of frames from 0 to 36000"},
        {"wait 2147483647", "line 1: wait takes a number of frames from 0 to 36000"},
        {"wait 99999999999", "line 1: wait takes a number of frames from 0 to 36000"},
        {"# comment\n\ndt 0", "line 3: dt takes seconds above 0 and at most 1"},
        {"dt nan", "line 1: dt takes seconds above 0 and at most 1"},
        {"waitfor screen", "line 1: 'waitfor' takes 2 arguments"},
        {"waitfor colour red", "line 1: waitfor takes screen, state or level"},
        {"waitfor level two", "line 1: waitfor level takes a level number"},
        {"mouse click 1 2", "line 1: 'mouse' takes down, move, or up"},
        {"touch down 10", "line 1: expected X Y or @PATH"},
        {"touch down 10 20 30", "line 1: expected X Y or @PATH"},
        {"touch move @Cubes/0+5", "line 1: expected +DX,DY after the path"},
        {"touch move @ 3", "line 1: unexpected text after '@'"},
        {"touch down @Cubes/", "line 1: '@Cubes/' has an empty step: a path is a name, then /N child indices"},
        {"touch down @Cubes//0", "line 1: '@Cubes//0' has an empty step: a path is a name, then /N child indices"},
        {"touch down @/0+3,4", "line 1: '@/0+3,4' has an empty step: a path is a name, then /N child indices"},
        {"wait 1\n\xef\xbb\xbf" "waitfor level 2", "line 2: unknown command '\\xef\\xbb\\xbfwaitfor'"},
        {"touch hold 3 4", "line 1: 'touch' takes 1 argument"},
        {"touch cancel 3 4", "line 1: 'touch' takes 1 argument"},
        {"touch lift 3 4", "line 1: 'touch' takes down, move, hold, up or cancel"},
        {"key Q down", "line 1: key takes W or M, then down or up"},
        {"click", "line 1: 'click' takes 1 argument"},
        {"jump 3", "line 1: unknown command 'jump'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReplayScript::parse(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

// What a bad line echoes is quoted and escaped: a NUL does not cut the message, an ESC sequence
// does not reach the terminal, and a huge word is cut.
TEST(ReplayParseTest, EchoedScriptTextIsQuotedEscapedAndCut) {
    // This is 1048576 letters. With the '@' in front the echoed word has 1048577 bytes, and the
    // cut after 64 characters leaves the '@' and 63 letters.
    const std::string huge(1 << 20, 'a');
    struct Case {
        // A std::string with an explicit length, since a NUL would end a plain literal after "ju"
        // and the rest would never reach the parser.
        std::string script;
        std::string error;
    } cases[] = {
        {std::string("ju\0mp 3", 7), "line 1: unknown command 'ju\\x00mp'"},
        {"\x1b[2J\x1b]0;owned\x07 3", "line 1: unknown command '\\x1b[2J\\x1b]0;owned\\x07'"},
        {"\xff\xfe 3", "line 1: unknown command '\\xff\\xfe'"},
        {"touch down @Cubes/0 \x1b[31mred", "line 1: unexpected text after '@Cubes/0'"},
        {"touch down @" + huge + " 3",
         "line 1: unexpected text after '@" + std::string(63, 'a') + "'... (1048577 bytes)"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReplayScript::parse(c.script, error));
        EXPECT_EQ(error, c.error);
    }
}

// LF, CR LF and a lone CR all end a line, so a script saved with old Mac endings is not one line.
TEST(ReplayParseTest, EveryCommonLineEndingEndsALine) {
    struct Case {
        const char* script;
        const char* error;  // the bad line is the last one, and its number shows how lines were counted
    } cases[] = {
        {"wait 1\njump", "line 2: unknown command 'jump'"},
        {"wait 1\r\njump", "line 2: unknown command 'jump'"},
        {"wait 1\rjump", "line 2: unknown command 'jump'"},
        {"wait 1\r\rjump", "line 3: unknown command 'jump'"},
        {"wait 1\n\rjump", "line 3: unknown command 'jump'"},
        {"wait 1\r\n\r\njump", "line 3: unknown command 'jump'"},
        {"# a comment\rwait 1\rjump", "line 3: unknown command 'jump'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReplayScript::parse(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
    std::string error;
    // A byte-order mark may open the script, as an editor writes one.
    auto script = ReplayScript::parse("\xef\xbb\xbf" "dt 0.02\rwait 36000\rwait 0\r", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 3u);
    // The first command is read as usual, so the mark before it did not stick to the word dt.
    EXPECT_EQ(script->commands[0].seconds, 0.02f);
    // The largest wait allowed; the parser refuses 36001.
    EXPECT_EQ(script->commands[1].frames, 36000);
    // The lone CRs were counted as line ends, and the one that closes the script adds no fourth
    // command.
    EXPECT_EQ(script->commands[2].line, 3);
}

TEST(ReplayParseTest, PointsArePixelsOrPathsWithOffsets) {
    std::string error;
    // The first + after the path starts the offset, and a sign after it belongs to the number, so
    // +-10,250 means 10 to the left and 250 up or down by the screen's axis. The trailing #
    // comment is dropped, while brackets stay part of a name.
    auto script = ReplayScript::parse("touch down 540.5 160  # the tray\ntouch move @Cubes/0+-10,250\nclick Btn_GameStart(Clone)", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 3u);
    EXPECT_EQ(script->commands[0].point.pixels, glm::vec2(540.5f, 160));
    EXPECT_EQ(script->commands[1].point.path, "Cubes/0");
    EXPECT_EQ(script->commands[1].point.offset, glm::vec2(-10, 250));
    EXPECT_EQ(script->commands[1].line, 2);
    EXPECT_EQ(script->commands[2].what, "Btn_GameStart(Clone)");
}

class ReplayRunTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        makeEngine();
    }
    // A target and a button where the tests press, and level 2 from frame 5 on.
    struct Hooks : ReplayHooks {
        // Receives the path without its @ and offset. The player adds the offset itself:
        // @Target+0,-50 gives (100, 200) + (0, -50) = (100, 150).
        std::optional<glm::vec2> resolve(const std::string& path) const override {
            if (path == "Target") return glm::vec2(100, 200);
            return std::nullopt;
        }
        std::optional<glm::vec2> uiCentre(const std::string& name) const override {
            if (name == "Button") return glm::vec2(540, 960);
            return std::nullopt;
        }
        // The count is 0 before the first frame, so a waitfor level 2 that opens a script runs
        // frames 1 to 5 and holds when the player asks again.
        std::optional<int> level() const override { return Time::frameCount() >= 5 ? 2 : 1; }
    };
    // Plays the script and writes one line of input state per frame.
    std::vector<std::string> play(const std::string& text, std::string* errorOut = nullptr) {
        std::string error;
        auto script = ReplayScript::parse(text, error);
        EXPECT_TRUE(script) << error;
        std::vector<std::string> frames;
        ReplayPlayer player(*script, std::make_unique<Hooks>());
        // next() fills the engine's queue and frame() uses it up, so the two must alternate; the
        // frame time comes from the player so that the script can set it.
        while (player.next(Engine::current().inputQueue()) == ReplayPlayer::State::Running) {
            Engine::current().frame(player.frameTime());
            std::string line = std::to_string(Time::frameCount()) + ":";
            // The phase is printed as its enum number. In the runs below 0 is a finger going down,
            // 1 a move, 2 resting and 3 lifting.
            if (Input::touchCount()) line += " touch" + std::to_string(int(Input::touch(0).phase));
            if (Input::buttonDown()) line += " down";
            if (Input::buttonHeld()) line += " held";
            if (Input::buttonUp()) line += " up";
            glm::vec2 p = Input::pointerPosition();
            line += " @" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
            frames.push_back(line);
        }
        if (errorOut) *errorOut = player.error();
        // Read after the loop, when the player has stopped; it stays 0 if no command failed.
        failedLine = player.failedLine();
        return frames;
    }
    int failedLine = 0;  // of the latest play
};

TEST_F(ReplayRunTest, EveryInputCommandIsOneFrameAndWaitsHoldWhatIsHeld) {
    // The hold and the wait of frames 2 and 3 look the same to the game: the finger rests where it
    // went down. After the lift in frame 5, the last wait shows no touch, and the pointer stays at
    // its last point.
    auto frames = play("touch down @Target+0,-50\ntouch hold\nwait 1\ntouch move 120 260\ntouch up 120 260\nwait 1");
    EXPECT_EQ(frames, (std::vector<std::string>{
                          "1: touch0 down held @100,150",
                          "2: touch2 held @100,150",
                          "3: touch2 held @100,150",
                          "4: touch1 held @120,260",
                          "5: touch3 up @120,260",
                          "6: @120,260",
                      }));
}

TEST_F(ReplayRunTest, ClickPressesAndReleasesAtTheUiObjectsCentre) {
    // A click takes two frames, a press and then a release at the same point, so the mouse
    // commands start in frame 3.
    auto frames = play("click Button\nmouse down 10 20\nmouse move 30 40\nmouse up 30 40");
    EXPECT_EQ(frames, (std::vector<std::string>{"1: down held @540,960", "2: up @540,960", "3: down held @10,20",
                                                "4: held @30,40", "5: up @30,40"}));
}

TEST_F(ReplayRunTest, WaitForRunsFramesUntilTheConditionHolds) {
    auto frames = play("waitfor level 2\nwaitfor level 2");
    EXPECT_EQ(frames.size(), 5u);  // level 2 from frame 5 on; the second wait needs no frame
}

TEST_F(ReplayRunTest, AFailedTargetOrWaitStopsWithTheLine) {
    std::string error;
    // The path is looked up when its command is reached, not when the script is parsed, so both
    // frames of the wait run before the failure.
    play("wait 2\ntouch down @Nobody/3", &error);
    EXPECT_EQ(error, "line 2: '@Nobody/3' names no object");
    EXPECT_EQ(failedLine, 2);
    play("click No\x1b[1mthing", &error);
    EXPECT_EQ(error, "line 1: no UI object named 'No\\x1b[1mthing'");
    auto frames = play("waitfor screen Pel_NextLevel(Clone)", &error);
    EXPECT_EQ(error, "line 1: waited 2000 frames for screen 'Pel_NextLevel(Clone)'");
    // The wait gives up after 2000 frames, so a condition that never comes ends the run with an
    // error instead of hanging it.
    EXPECT_EQ(frames.size(), 2000u);
    EXPECT_EQ(failedLine, 1);
    // The engine and its frame count carry on from the plays above, so the level is already 2 and
    // the waitfor holds at once. The run also shows that a good script clears the earlier error
    // and line.
    play("wait 1\n\nwaitfor level 2\nwait 1", &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(failedLine, 0);
}

}  // namespace
