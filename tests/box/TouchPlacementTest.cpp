// Placing the held piece with the first finger: a touch that begins does not move the piece, a
// moving one recomputes the spot, a resting one keeps it, lifting it packs or cancels, and a
// canceled touch does neither. The pointer stays out of it while a finger is down.
#include <ostream>

#include "BoxTestSupport.h"

using boxtest::BoxTest;
using boxtest::kGreen;
using boxtest::near;

namespace {

TEST_F(BoxTest, ABeginningTouchOnlyResetsThePivot) {
    frame();
    holdPiece("TextCube_1");
    const glm::vec3 start = held().transform().position();
    box().GirPos = glm::vec2(1, 5);

    touchDown();
    EXPECT_TRUE(near(held().transform().position(), start));
    EXPECT_FALSE(box().isPut);
    EXPECT_TRUE(parked(0));
    // The finger's press is the primary button's press: a new gesture starts from (3, 3).
    EXPECT_EQ(box().GirPos, glm::vec2(3, 3));
    EXPECT_TRUE(dispatch().empty());
}

TEST_F(BoxTest, AMovingTouchRecomputesAndARestingOneKeepsWhatItFound) {
    frame();
    holdPiece("TextCube_1");
    touchDown();
    touchMove(101, 0);
    ASSERT_EQ(box().GirPos, glm::vec2(3, 4));
    ASSERT_TRUE(box().isPut);
    const glm::vec3 spot = box().GetPos(glm::vec3(3, 4, 1));
    EXPECT_TRUE(near(held().transform().position(), spot));
    EXPECT_EQ(colourOf(*box().Planes[0]), kGreen);
    const glm::vec3 guide = box().Planes[0]->transform().position();

    // A cell filled under the resting finger: a recomputation would lift the piece a floor.
    fill({{3, 4, 1}});
    frames(3);  // the finger rests
    EXPECT_TRUE(near(held().transform().position(), spot));
    EXPECT_EQ(box().Pos, glm::vec3(3, 4, 1));
    EXPECT_TRUE(box().isPut);
    EXPECT_TRUE(near(box().Planes[0]->transform().position(), guide));

    touchMove(0, 10);  // moving again looks again
    EXPECT_EQ(box().Pos, glm::vec3(3, 4, 2));
    EXPECT_TRUE(near(held().transform().position(), box().GetPos(glm::vec3(3, 4, 2))));
}

struct EndCase {
    const char* label;
    bool lastMoveFoundASpot;
    bool lifted;  // Ended; otherwise Canceled
    std::vector<std::string> events;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.label; }

class TouchEndTest : public BoxTest, public ::testing::WithParamInterface<EndCase> {};

INSTANTIATE_TEST_SUITE_P(
    Ends, TouchEndTest,
    ::testing::Values(EndCase{"LiftedOverAValidSpotPacks", true, true, {"SetCubeReact", "SetCubePos"}},
                      EndCase{"LiftedOverNoSpotCancels", false, true, {"CanclePut"}},
                      // The system took the finger: the piece goes back, wherever it was.
                      EndCase{"CanceledOverAValidSpotGivesThePieceBack", true, false, {"CanclePut"}},
                      EndCase{"CanceledOverNoSpotGivesThePieceBack", false, false, {"CanclePut"}}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.label); });

TEST_P(TouchEndTest, TheEndOfTheTouchDecidesFromItsLastMove) {
    const EndCase& c = GetParam();
    frame();
    // Row 4 of column 3 is full to the top: no spot there.
    if (!c.lastMoveFoundASpot) fill({{3, 4, 1}, {3, 4, 2}, {3, 4, 3}});
    holdPiece("TextCube_1");
    touchDown();
    touchMove(101, 0);
    frames(2);  // resting before the end
    ASSERT_EQ(box().isPut, c.lastMoveFoundASpot);

    if (c.lifted) {
        touchUp();
    } else {
        touchCancel();
    }
    EXPECT_EQ(dispatch(), c.events);

    const bool packed = c.lifted && c.lastMoveFoundASpot;
    EXPECT_EQ(box().m_Box()[0][2][3], packed || !c.lastMoveFoundASpot ? 1 : 0);
    EXPECT_EQ(bool(box().m_CurCube), !packed);
    EXPECT_EQ(box().setCube().size(), packed ? 1u : 0u);
}

TEST_F(BoxTest, ATapThatNeverMovesAsksToCancel) {
    frame();
    holdPiece("TextCube_1");
    touchDown();
    touchUp();
    EXPECT_EQ(dispatch(), std::vector<std::string>{"CanclePut"});
    EXPECT_TRUE(filledCells().empty());
}

TEST_F(BoxTest, WhileAFingerIsDownThePointerDoesNotPlace) {
    frame();
    holdPiece("TextCube_1");
    touchDown();
    touchMove(101, 0);
    ASSERT_TRUE(box().isPut);

    // The mouse button goes down and up while the finger rests: that release packs nothing.
    input().buttonDown();
    frame();
    input().buttonUp();
    frame();
    EXPECT_TRUE(dispatch().empty());
    EXPECT_TRUE(filledCells().empty());
    EXPECT_TRUE(box().m_CurCube);
}

}  // namespace
