// How the held piece stands over its guides in the shipped content: every cell that the piece
// shows lies where its cell offsets (and so its guides) say, in every quarter turn, on every floor.
#include <algorithm>

#include "ScenarioSupport.h"
#include "box/Box.h"
#include "flow/EnterScript.h"
#include "pieces/TextCube.h"

namespace scenario {
namespace {

class HeldPieceLookTest : public Game {
protected:
    void TearDown() override {
        played_.clear();  // it hands pieces to the box directly: what it plays is no replay of it
        Game::TearDown();
    }
    Box& box() { return *engine().scene().find("Box")->getComponent<Box>(); }
    EnterScript& flow() { return *engine().scene().find("Main Camera")->getComponent<EnterScript>(); }
};

TEST_F(HeldPieceLookTest, EveryShownCellStandsWhereItsOffsetSaysInEveryTurn) {
    play("waitfor screen Btn_GameStart(Clone)\nclick Btn_GameStart(Clone)\nwaitfor state select");
    for (size_t index = 1; index < flow().Cube.size(); ++index) {
        for (int turns = 0; turns < 4; ++turns) {
            SCOPED_TRACE("TextCube_" + std::to_string(index) + ", " + std::to_string(turns) + " turns");
            ASSERT_TRUE(flow().Cube[index]);
            box().SetCube(flow().Cube[index].get(), turns, "");
            ASSERT_TRUE(box().m_CurCube);
            engine::GameObject& held = *box().m_CurCube;
            held.transform().setPosition(box().GetPos(glm::vec3(2, 2, 2)));
            const glm::vec3 pivot = held.transform().position();
            std::vector<glm::vec3> expected;
            for (glm::vec3 offset : held.getComponent<TextCube>()->EachCubePos) expected.push_back(pivot + offset * 0.15f);
            std::vector<glm::vec3> shown;
            for (int i = 0; i < held.transform().childCount(); ++i) {
                engine::GameObject& child = *held.transform().child(i);
                if (child.name().rfind("Cell_", 0) == 0) shown.push_back(child.transform().position());
            }
            ASSERT_EQ(shown.size(), expected.size());
            for (glm::vec3 cell : shown) {
                bool found = std::any_of(expected.begin(), expected.end(),
                                         [&](glm::vec3 e) { return glm::length(e - cell) < 1e-3f; });
                EXPECT_TRUE(found) << "a cell shows at (" << cell.x << ", " << cell.y << ", " << cell.z << ")";
            }
        }
    }
}

}  // namespace
}  // namespace scenario
