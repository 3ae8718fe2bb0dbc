// The box's lid and front panel as play begins and ends: they fade with the lid's one-second
// swing, so no see-through slab hangs behind the open box and nothing of the front panel shows
// over the box's floor for long; and the closed box reads solid again as soon as the lid is down.
#include <algorithm>
#include <utility>

#include "PlayerBot.h"
#include "ScenarioSupport.h"
#include "platform/world/MeshRenderer.h"

namespace scenario {
namespace {

class LidTest : public Game {
protected:
    // The lowest and the highest alpha among the materials of the lid's and the front panel's
    // direct children: what fades.
    std::pair<float, float> alphaRange() {
        float lowest = 1.0f, highest = 0.0f;
        for (const char* name : {"lid", "Forword"}) {
            engine::GameObject* holder = engine().scene().find(name);
            if (!holder) continue;
            for (int i = 0; i < holder->transform().childCount(); ++i)
                if (auto* renderer = holder->transform().child(i)->getComponent<engine::MeshRenderer>())
                    for (const engine::Material& material : renderer->materials) {
                        lowest = std::min(lowest, material.color.a);
                        highest = std::max(highest, material.color.a);
                    }
        }
        return {lowest, highest};
    }
};

TEST_F(LidTest, TheLidIsAllButGoneOnceItHasSwungOpenAndSolidOnceItHasClosed) {
    play("waitfor screen Btn_GameStart(Clone)");
    ASSERT_EQ(alphaRange(), std::make_pair(1.0f, 1.0f)) << "the box is closed and solid while she talks";
    play("click Btn_GameStart(Clone)\nwait 30");  // half way through the lid's swing
    EXPECT_LT(alphaRange().second, 0.3f);
    play("wait 30");  // the lid is open; the fade has a second to go
    EXPECT_LT(alphaRange().second, 0.05f);

    play("wait 60");
    packUntilTheNextLevel();
    if (HasFatalFailure()) return;
    ASSERT_EQ(alphaRange(), std::make_pair(0.0f, 0.0f));
    play("click Btn_Next\nwait 30");  // half way through the lid's swing shut
    EXPECT_GT(alphaRange().first, 0.7f);
    play("wait 30");  // the lid is down
    EXPECT_GT(alphaRange().first, 0.95f);
}

}  // namespace
}  // namespace scenario
