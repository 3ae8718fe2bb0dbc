// Her reactions read from the play camera: the heart, the cloud and the storm cloud each show wholly
// above her head on the screen and centred over it, from the moment they have popped up until they
// begin to fade, while she claps or sulks beneath them (the steam of her fury included).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "ScenarioSupport.h"
#include "platform/motion/Animator.h"
#include "platform/world/Camera.h"
#include "platform/world/MeshRenderer.h"

namespace scenario {
namespace {

// Where on the screen an object and its children draw, each mesh taken as the ellipsoid in its
// unit box (the primitives are round or close to it), sampled in 26 ways: its lowest and highest
// rows, its leftmost and rightmost columns.
struct Extent {
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float middle() const { return (left + right) / 2.0f; }
};

void addExtent(const engine::GameObject& object, const engine::Camera& camera, Extent& extent) {
    if (!object.activeInHierarchy()) return;
    if (object.getComponent<engine::MeshRenderer>()) {
        const glm::mat4 toWorld = object.transform().localToWorld();
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y)
                for (int z = -1; z <= 1; ++z) {
                    if (x == 0 && y == 0 && z == 0) continue;
                    const glm::vec3 onSurface = 0.5f * glm::normalize(glm::vec3(x, y, z));
                    const glm::vec3 at = camera.worldToScreen(glm::vec3(toWorld * glm::vec4(onSurface, 1.0f)));
                    extent.low = std::min(extent.low, at.y);
                    extent.high = std::max(extent.high, at.y);
                    extent.left = std::min(extent.left, at.x);
                    extent.right = std::max(extent.right, at.x);
                }
    }
    for (int i = 0; i < object.transform().childCount(); ++i) addExtent(*object.transform().child(i), camera, extent);
}

struct Reaction {
    const char* trigger;
    const char* shown;  // the copy of the template that shows
};

void PrintTo(const Reaction& reaction, std::ostream* out) { *out << reaction.trigger; }

class ReactionTest : public Game, public ::testing::WithParamInterface<Reaction> {};

TEST_P(ReactionTest, ShowsWhollyAboveHerHeadFromThePlayCamera) {
    play("waitfor screen Btn_GameStart(Clone)\nclick Btn_GameStart(Clone)\nwaitfor state select\nwait 60");
    const engine::Camera* camera = engine::Camera::main();
    engine::GameObject* girl = engine().scene().find("GirdFriend");
    engine::GameObject* head = engine().scene().find("Head");
    ASSERT_TRUE(camera && girl && head && girl->getComponent<engine::Animator>());

    girl->getComponent<engine::Animator>()->setTrigger(GetParam().trigger);
    play("wait 12");  // popped up to its full size
    int framesLooked = 0;
    for (engine::GameObject* shown = engine().scene().find(GetParam().shown); shown && framesLooked < 60;
         shown = engine().scene().find(GetParam().shown), ++framesLooked) {
        Extent reaction, herHead;
        addExtent(*shown, *camera, reaction);
        addExtent(*head, *camera, herHead);
        ASSERT_GT(reaction.low, herHead.high) << "frame " << framesLooked << " after it popped up: its rows " << reaction.high
                                              << " down to " << reaction.low << ", the top of her head " << herHead.high;
        // Off by more than a quarter of her head's width, it would seem to belong to something else.
        ASSERT_LT(std::abs(reaction.middle() - herHead.middle()), (herHead.right - herHead.left) / 4.0f)
            << "frame " << framesLooked << ": its middle at column " << reaction.middle() << ", her head's at "
            << herHead.middle();
        play("wait 1");
    }
    EXPECT_EQ(framesLooked, 60) << "it was gone before it began to fade";
}

INSTANTIATE_TEST_SUITE_P(, ReactionTest,
                         ::testing::Values(Reaction{"Clap", "Heart(Clone)"}, Reaction{"UnHappy", "Cloud(Clone)"},
                                           Reaction{"VaryUnHappy", "StormCloud(Clone)"}),
                         [](const auto& info) { return std::string(info.param.trigger); });

}  // namespace
}  // namespace scenario
