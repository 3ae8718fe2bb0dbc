// The sounds of play, read from the trace's "sounds": each thing the player does or sees sounds
// once, in its own way, in the frame it happens, and nothing sounds while muted.
#include "PlayerBot.h"
#include "ScenarioSupport.h"
#include "platform/sound/Audio.h"
#include "platform/ui/UiWidgets.h"

namespace scenario {
namespace {

using Sounds = std::vector<std::string>;

class SoundTest : public Game {
protected:
    void startLevel() { play("waitfor screen Btn_GameStart(Clone)\nclick Btn_GameStart(Clone)\nwaitfor state select\nwait 60"); }
    void packOnce() {
        auto move = PlayerBot::bestMove();
        ASSERT_TRUE(move);
        ASSERT_TRUE(bringIntoView(move->trayIndex));
        play(PlayerBot::linesFor(*move, PlayerBot::Hand::Touch));
    }
    // Every sound started since the frames were last cleared, in order.
    Sounds heard() const {
        Sounds all;
        for (size_t i = 0; i < frames_.size(); ++i)
            for (const std::string& sound : soundsOf(i)) all.push_back(sound);
        return all;
    }
    Sounds soundsOf(size_t frame) const {
        engine::JsonError error;
        auto json = engine::parseJson(frames_[frame], error);
        Sounds sounds;
        if (json)
            for (const auto& sound : json->find("sounds")->items()) sounds.push_back(sound.asString());
        return sounds;
    }
    // `heard` without the cell steps, which depend on how far the piece travels.
    static Sounds withoutSteps(Sounds sounds) {
        std::erase(sounds, "step");
        return sounds;
    }
    int trayPieceShowing(const std::string& cubeClass) {
        engine::GameObject* tray = engine().scene().find("Cubes");
        for (int i = 0; i < tray->transform().childCount(); ++i)
            if (auto* piece = tray->transform().child(i)->getComponent<SlectCube>();
                piece && piece->whichKindModel.find("/" + cubeClass + "/") != std::string::npos)
                return i;
        return -1;
    }
    void throwAway(int piece) {
        std::string at = "@Cubes/" + std::to_string(piece);
        play("touch down " + at + "\ntouch move " + at + "+0,-15\ntouch move @Trash_Can\ntouch hold\ntouch up @Trash_Can\nwait 200");
    }
    engine::Audio& audio() { return engine().service<engine::Audio>(); }
};

TEST_F(SoundTest, ThePlayersMovesSoundEachInTheirOwnWay) {
    play("waitfor screen Btn_GameStart(Clone)");
    EXPECT_EQ(heard(), Sounds{}) << "her talk is silent";
    frames_.clear();
    startLevel();
    EXPECT_EQ(heard(), Sounds{"button"});

    frames_.clear();
    play("touch down @Cubes/1\ntouch hold\ntouch up @Cubes/1\nwait 2");
    EXPECT_EQ(heard(), Sounds{"turn"});

    // Picked, then dragged back down into the bottom eighth: given up.
    frames_.clear();
    play("touch down @Cubes/0\ntouch move @Cubes/0+0,30\ntouch hold\ntouch hold\ntouch move 540 200\ntouch hold\ntouch up 540 200\nwait 2");
    EXPECT_EQ(withoutSteps(heard()), (Sounds{"pick", "refused"}));

    // Packed: the pick, a step for each cell it travels, one pack, and her reaction after it.
    frames_.clear();
    auto move = PlayerBot::bestMove();
    ASSERT_TRUE(move);
    ASSERT_TRUE(bringIntoView(move->trayIndex));
    frames_.clear();
    play(PlayerBot::linesFor(*move, PlayerBot::Hand::Touch));
    Sounds packing = withoutSteps(heard());
    ASSERT_GE(packing.size(), 2u);
    EXPECT_EQ(packing[0], "pick");
    EXPECT_EQ(packing[1], "pack");
    EXPECT_EQ(std::count(packing.begin(), packing.end(), "pack"), 1);
    const Sounds reaction(packing.begin() + 2, packing.end());
    EXPECT_TRUE(reaction.empty() || reaction == Sounds{"clap"} || reaction == Sounds{"sulk"}) << ::testing::PrintToString(reaction);
    // A step sounds in each frame in which the held piece moved to another column or row.
    engine::JsonError error;
    bool heldBefore = false;
    double columnBefore = 0, rowBefore = 0;
    for (size_t i = 0; i < frames_.size(); ++i) {
        auto frame = engine::parseJson(frames_[i], error);
        ASSERT_TRUE(frame);
        const engine::Json* held = frame->find("held");
        const double column = held->isNull() ? 0 : held->find("pivot")->items()[0].asNumber();
        const double row = held->isNull() ? 0 : held->find("pivot")->items()[1].asNumber();
        const Sounds sounds = soundsOf(i);
        const bool stepped = heldBefore && !held->isNull() && (column != columnBefore || row != rowBefore);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "step"), stepped ? 1 : 0) << frames_[i];
        heldBefore = !held->isNull();
        columnBefore = column;
        rowBefore = row;
    }

    // Taken back out of the box.
    frames_.clear();
    glm::vec2 at = gameReplayHooks(engine::Engine::current())->resolve("Box/3").value_or(glm::vec2(-1.0f));
    std::string where = std::to_string(at.x) + " " + std::to_string(at.y);
    play("touch down " + where + "\ntouch up " + where + "\nwait 2");
    EXPECT_EQ(heard(), Sounds{"put-back"});
}

// Level 1 favours Beach: she claps at a bad item thrown away, sulks at a Beach piece thrown away,
// and does not mind a General one.
TEST_F(SoundTest, ThrowingAPieceAwaySoundsTheTrashAndHerReaction) {
    startLevel();
    const std::pair<const char*, Sounds> rows[] = {
        {"BadItem", {"trash", "clap"}}, {"General", {"trash"}}, {"Beach", {"trash", "sulk"}}};
    for (const auto& [cubeClass, expected] : rows) {
        const int piece = trayPieceShowing(cubeClass);
        if (piece < 0) continue;  // this seed's tray may hold none of the class
        ASSERT_TRUE(bringIntoView(piece)) << cubeClass;
        frames_.clear();
        throwAway(trayPieceShowing(cubeClass));
        EXPECT_EQ(heard(), expected) << cubeClass;
    }
}

TEST_F(SoundTest, TheLevelPassedSoundsOnceAsTheNextLevelScreenOpens) {
    startLevel();
    frames_.clear();
    for (int i = 0; i < 40 && !gameReplayHooks(engine::Engine::current())->screenOpen("Pel_NextLevel(Clone)"); ++i) packOnce();
    ASSERT_TRUE(gameReplayHooks(engine::Engine::current())->screenOpen("Pel_NextLevel(Clone)"));
    play("wait 30");
    Sounds all = heard();
    EXPECT_EQ(std::count(all.begin(), all.end(), "level-passed"), 1);
    for (size_t i = 0; i < frames_.size(); ++i) {
        if (frames_[i].find("Pel_NextLevel(Clone)") == std::string::npos) continue;
        const Sounds first = soundsOf(i);
        EXPECT_NE(std::find(first.begin(), first.end(), "level-passed"), first.end()) << frames_[i];
        break;
    }
}

TEST_F(SoundTest, NothingSoundsWhileMutedAndEverythingAgainAfter) {
    audio().setMuted(true);
    startLevel();
    packOnce();
    play("touch down @Cubes/1\ntouch hold\ntouch up @Cubes/1\nwait 2");
    EXPECT_EQ(heard(), Sounds{});
    audio().setMuted(false);
    frames_.clear();
    play("touch down @Cubes/1\ntouch hold\ntouch up @Cubes/1\nwait 2");
    EXPECT_EQ(heard(), Sounds{"turn"});
}

// The sound button beside the restart button, and the M key, switch every sound off and on; the
// button says which, and a level built again keeps the setting.
TEST_F(SoundTest, TheSoundButtonAndTheMKeySwitchTheSoundAndTheButtonSaysWhich) {
    auto label = [&] { return engine().scene().find("Btn_Sound")->transform().child(0)->getComponent<engine::Text>()->text; };
    const std::string turn = "touch down @Cubes/1\ntouch hold\ntouch up @Cubes/1\nwait 2";
    startLevel();
    EXPECT_EQ(label(), "Sound on");
    frames_.clear();
    play("click Btn_Sound\nwait 1");
    EXPECT_EQ(heard(), Sounds{"button"}) << "the press is heard, then all is quiet";
    EXPECT_EQ(label(), "Sound off");
    frames_.clear();
    play(turn + "\nclick Pel_GameReStart(Clone)\nwaitfor screen Btn_GameStart(Clone)");
    play("click Btn_GameStart(Clone)\nwaitfor state select\nwait 60");
    EXPECT_EQ(heard(), Sounds{});
    EXPECT_EQ(label(), "Sound off");

    frames_.clear();
    play("key M down\nkey M up\n" + turn);
    EXPECT_EQ(heard(), Sounds{"turn"});
    EXPECT_EQ(label(), "Sound on");
    frames_.clear();
    play("key M down\nwait 10\n" + turn + "\nkey M up");
    EXPECT_EQ(heard(), Sounds{}) << "a held key switches once";
    EXPECT_EQ(label(), "Sound off");
    play("click Btn_Sound\nwait 1");
    EXPECT_EQ(label(), "Sound on");
}

}  // namespace
}  // namespace scenario
