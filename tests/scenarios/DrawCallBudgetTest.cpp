// What a frame of play costs to draw, read from the draw list with no window: in each level, with
// a piece held over the box and its guides showing, it stays within the budget of 60 draw calls.
#include "PlayerBot.h"
#include "ScenarioSupport.h"
#include "box/Box.h"
#include "platform/render/DrawList.h"

namespace scenario {
namespace {

constexpr int kDrawCallBudget = 60;

class DrawCallBudgetTest : public Game {
protected:
    // Picks the piece the bot would pack and drags it to its spot over the box, without letting go;
    // the replay lines that let go are returned.
    std::string holdOverTheBox() {
        std::optional<PackMove> move = PlayerBot::bestMove();
        if (!move || !bringIntoView(move->trayIndex)) return "";
        const std::string lines = PlayerBot::linesFor(*move, PlayerBot::Hand::Touch);
        const size_t release = lines.rfind("touch up ");
        play(lines.substr(0, release) + "touch hold\ntouch hold");
        return lines.substr(release);
    }
    static int guidesShowing() {
        auto* box = engine::Engine::current().scene().find("Box")->getComponent<Box>();
        int showing = 0;
        for (const auto& plane : box->Planes)
            if (plane && plane->transform().position() != Box::kParkedPosition) ++showing;
        return showing;
    }
    // Packs what the bot finds until the next-level screen opens, then presses it.
    void finishLevel() {
        packUntilTheNextLevel();
        if (HasFatalFailure()) return;
        play("click Btn_Next");
    }

    engine::render::DrawList list_;
};

TEST_F(DrawCallBudgetTest, PlayInEachLevelWithAPieceHeldAndItsGuidesShowingStaysWithinTheBudget) {
    for (int level : {1, 2, 3}) {
        play("waitfor level " + std::to_string(level) +
             "\nwaitfor screen Btn_GameStart(Clone)\nclick Btn_GameStart(Clone)\nwaitfor state select\nwait 60");
        ASSERT_EQ(game().whichLevel, level);
        const std::string release = holdOverTheBox();
        ASSERT_EQ(game().gameState, GameState::Set) << "no piece held at level " << level;
        ASSERT_GT(guidesShowing(), 0) << "no guides under the held piece at level " << level;

        engine::render::buildDrawList(engine::render::drawSourceOf(engine::Engine::current()), list_);
        EXPECT_LE(list_.drawCalls(), kDrawCallBudget) << "level " << level;
        // The held piece is see-through and the talk is over: the scene and the UI are both there.
        EXPECT_FALSE(list_.transparent.empty()) << "level " << level;
        EXPECT_FALSE(list_.opaque.empty()) << "level " << level;
        EXPECT_FALSE(list_.ui.empty()) << "level " << level;

        play(release);
        finishLevel();
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace scenario
