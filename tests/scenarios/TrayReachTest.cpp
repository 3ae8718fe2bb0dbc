// Every piece of every level's tray can be brought fully into the game's frame and picked, on
// portrait phones from 9:16 to 9:21 and on a landscape screen: the row's spacing, the pieces and
// the camera are content, and the scroll bound (0.2 per child of the tray) is the game's rule, so
// this holds the content to the rule. Played through input, as a player would scroll and flick.
#include <algorithm>
#include <ostream>
#include <string>

#include "ScenarioSupport.h"
#include "app/ReplayHooks.h"
#include "pieces/SlectCube.h"
#include "platform/content/Content.h"
#include "platform/engine/Viewport.h"
#include "platform/world/Camera.h"
#include "platform/world/Physics.h"
#include "tray/SlectCubes.h"

namespace scenario {
namespace {

struct Screen {
    int width, height;
    const char* shape;
};

struct ReachCase {
    Screen screen;
    int level;
    // The row as stocked, or the row once its one-cell-wide pieces have been packed: those are
    // the only pieces whose going costs more of the scroll bound (0.2 each) than the row gets
    // shorter by (one cell, 0.14, and a space), so that row has the least reach.
    bool withoutNarrowPieces;
};

void PrintTo(const ReachCase& c, std::ostream* out) {
    *out << c.screen.width << " x " << c.screen.height << ", level " << c.level
         << (c.withoutNarrowPieces ? ", one-cell pieces packed" : ", as stocked");
}

std::string caseName(const ::testing::TestParamInfo<ReachCase>& info) {
    const ReachCase& c = info.param;
    return std::string(c.screen.shape) + "_level" + std::to_string(c.level) + (c.withoutNarrowPieces ? "_narrowPiecesPacked" : "_asStocked");
}

class TrayReachTest : public Game, public ::testing::WithParamInterface<ReachCase> {
protected:
    void SetUp() override {
        Game::SetUp();
        engine().inputQueue().setScreenSize(GetParam().screen.width, GetParam().screen.height);
    }
    void TearDown() override {
        // Its screen and its edited level table are not in what it plays, so what it plays is no
        // replay of its own to keep.
        played_.clear();
        Game::TearDown();
    }

    SlectCubes& tray() { return *engine().scene().find("Cubes")->getComponent<SlectCubes>(); }

    static int widthInCells(int templateIndex) {
        auto* tmpl = engine::Resources::load(SlectCubes::kTrayTemplatePrefix + std::to_string(templateIndex));
        return tmpl ? tmpl->getComponent<SlectCube>()->Length_1 : 0;
    }

    // Level 1 starts as the game does; another level is reached through the restart button.
    void startPlay(const ReachCase& c) {
        play("waitfor screen Btn_GameStart(Clone)\nclick Btn_GameStart(Clone)\nwaitfor state select\nwait 60");
        if (c.level == 1 && !c.withoutNarrowPieces) return;
        game().whichLevel = c.level;
        if (c.withoutNarrowPieces) {
            auto& pieces = game().levels[size_t(c.level - 1)].haveWhichCubes;
            std::erase_if(pieces, [](const CubeInfo& info) { return widthInCells(info.index) == 1; });
        }
        play("click Pel_GameReStart(Clone)\nwaitfor screen Btn_GameStart(Clone)\nclick Btn_GameStart(Clone)\n"
             "waitfor state select\nwait 60");  // the camera's glide to the close view takes 0.9 s
    }

    ::testing::AssertionResult whollyInFrame(engine::GameObject& piece) {
        engine::Rect frame = engine::gameViewport();
        auto corners = cornersOnScreen(piece);
        if (corners.empty()) return ::testing::AssertionFailure() << piece.name() << " has no hit box";
        for (glm::vec2 c : corners)
            if (c.x < frame.x || c.x > frame.x + frame.width || c.y < frame.y || c.y > frame.y + frame.height)
                return ::testing::AssertionFailure() << piece.name() << " reaches (" << c.x << ", " << c.y
                                                     << "), outside the frame from x " << frame.x << " to "
                                                     << frame.x + frame.width << " and y 0 to " << frame.height;
        return ::testing::AssertionSuccess();
    }

    // A finger along the bottom of the screen drags the row toward smaller x until the tray has
    // scrolled as far as its bound lets it.
    void scrollToTheEnd() {
        engine::Rect frame = engine::gameViewport();
        float x = frame.x + frame.width * 0.85f, y = frame.height * 0.2f;
        auto at = [&] { return std::to_string(x) + " " + std::to_string(y); };
        play("touch down " + at());
        for (int frameCount = 0; frameCount < 2000 && tray().moveRecod < tray().maxMoveNum; ++frameCount) {
            x -= 2.0f;
            if (x < frame.x + frame.width * 0.1f) {  // a new stroke, as a thumb would
                play("touch up " + at() + "\nwait 1");
                x = frame.x + frame.width * 0.85f;
                play("touch down " + at());
            }
            play("touch move " + at());
        }
        play("touch up " + at() + "\nwait 30");
    }
};

TEST_P(TrayReachTest, EveryPieceCanBeScrolledFullyIntoViewAndPicked) {
    const ReachCase& c = GetParam();
    startPlay(c);
    const auto& row = tray().cubes();
    ASSERT_GE(row.size(), 2u);
    int height = GetParam().screen.height;

    // At home the first piece shows whole, and every piece's press point is where the tray takes
    // presses: in the bottom quarter, where a drag scrolls, and above the bottom eighth, where a
    // held piece is given up again.
    EXPECT_TRUE(whollyInFrame(*row.front()));
    for (size_t i = 0; i < row.size(); ++i) {
        auto at = gameReplayHooks(engine::Engine::current())->resolve("Cubes/" + std::to_string(i));
        ASSERT_TRUE(at);
        EXPECT_GT(at->y, float(height / 8)) << "piece " << i;
        EXPECT_LT(at->y, float(height / 4)) << "piece " << i;
    }

    // Scrolled to the bound, the last piece shows whole and a flick up picks it.
    scrollToTheEnd();
    ASSERT_GE(tray().moveRecod, tray().maxMoveNum) << "the drag did not scroll the tray to its bound";
    engine::GameObject& last = *row.back();
    EXPECT_TRUE(whollyInFrame(last));
    std::string path = "@Cubes/" + std::to_string(row.size() - 1);
    // The state follows the box's held piece from the frame after the hand-over.
    play("touch down " + path + "\ntouch move " + path + "+0,15\ntouch hold\ntouch hold");
    EXPECT_EQ(game().gameState, GameState::Set);
    EXPECT_EQ(tray().choiceCube(), &last);
    play("touch move " + path + "+0,200\ntouch up " + path + "+0,200\nwait 2");
}

constexpr Screen kScreens[] = {
    {1080, 1920, "phone9x16"},
    {780, 1688, "phone9x19_5"},
    {900, 2100, "phone9x21"},
    {1280, 720, "landscape"},
};

std::vector<ReachCase> allCases() {
    std::vector<ReachCase> cases;
    for (const Screen& screen : kScreens)
        for (int level = 1; level <= 3; ++level)
            for (bool narrowPacked : {false, true}) cases.push_back({screen, level, narrowPacked});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Shapes, TrayReachTest, ::testing::ValuesIn(allCases()), caseName);

}  // namespace
}  // namespace scenario
