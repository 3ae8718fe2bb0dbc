// The guide planes under the held piece: green where it rests on the highest stack, red and
// lowered where a gap would stay, red all over where it cannot go, none for cells above the bottom.
#include <ostream>

#include "BoxTestSupport.h"

using boxtest::BoxTest;
using boxtest::CellAt;
using boxtest::kGreen;
using boxtest::kRed;
using boxtest::near;

namespace {

struct GuideCase {
    const char* label;
    const char* piece;
    std::vector<CellAt> filled;
    float unitLength;
    // Per bottom cell k (plane k): its colour and how far below the cell's centre it lies.
    std::vector<glm::vec4> colours;
    std::vector<float> depths;
};

void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.label; }

class GuidesTest : public BoxTest, public ::testing::WithParamInterface<GuideCase> {};

// The flat 2 x 2 piece at the start pivot (3, 3) covers columns 3 and 2 and rows 3 and 2; its
// cell (1, 0, 0) stands over column 3, row 2.
INSTANTIATE_TEST_SUITE_P(
    Spots, GuidesTest,
    ::testing::Values(
        GuideCase{"FlatPieceOverAnEmptyBox", "TextCube_4", {}, 0.15f,
                  {kGreen, kGreen, kGreen, kGreen}, {0.075f, 0.075f, 0.075f, 0.075f}},
        // The guides keep their own 0.15 spacing whatever the cell size of the box.
        GuideCase{"SpacingIgnoresUnitLength", "TextCube_4", {}, 0.25f,
                  {kGreen, kGreen, kGreen, kGreen}, {0.075f, 0.075f, 0.075f, 0.075f}},
        GuideCase{"OneCellOnATwoHighStack", "TextCube_4", {{3, 2, 1}, {3, 2, 2}}, 0.15f,
                  {kRed, kGreen, kRed, kRed}, {0.375f, 0.075f, 0.375f, 0.375f}},
        GuideCase{"UnevenStacksUnderTwoCells", "TextCube_4", {{3, 2, 1}, {2, 3, 1}, {2, 3, 2}}, 0.15f,
                  {kRed, kRed, kGreen, kRed}, {0.375f, 0.225f, 0.075f, 0.375f}},
        // Floors 1 and 3 filled with 2 free under the domino's second cell: the piece slides
        // into the gap at floor 2, and the stack still counts by its top-most filled cell.
        GuideCase{"AGapCountsByItsTopCell", "TextCube_2", {{3, 2, 1}, {3, 2, 3}}, 0.15f,
                  {kRed, kGreen}, {0.525f, 0.075f}},
        // Cells above the bottom layer get no plane.
        GuideCase{"OnlyBottomCellsGetPlanes", "TextCube_5", {}, 0.15f, {kGreen}, {0.075f}},
        // Nowhere to go (no free floor for the stacked cell, or the piece is too tall): red and
        // just under the piece, whatever lies beneath.
        GuideCase{"NoFreeFloorLeft", "TextCube_4", {{3, 2, 1}, {3, 2, 2}, {3, 2, 3}, {2, 2, 1}}, 0.15f,
                  {kRed, kRed, kRed, kRed}, {0.08f, 0.08f, 0.08f, 0.08f}},
        GuideCase{"TooTallForTheBox", "TextCube_7", {}, 0.15f, {kRed}, {0.08f}}),
    [](const ::testing::TestParamInfo<GuideCase>& info) { return std::string(info.param.label); });

TEST_P(GuidesTest, PlanesStandUnderTheBottomCellsInTheirColours) {
    const GuideCase& c = GetParam();
    frame();
    box().unitLength = c.unitLength;
    fill(c.filled);
    holdPiece(c.piece);
    press();  // a held frame at the start pivot

    const glm::vec3 piece = held().transform().position();
    const std::vector<glm::vec3>& offsets = held().getComponent<TextCube>()->EachCubePos;
    size_t k = 0;
    for (const glm::vec3& offset : offsets) {
        if (offset.y > 0) continue;
        ASSERT_LT(k, c.colours.size()) << "more bottom cells than the case expects";
        const engine::GameObject& plane = *box().Planes[k];
        const glm::vec3 cellCentre = piece + offset * 0.15f;
        EXPECT_TRUE(near(plane.transform().position(), cellCentre - glm::vec3(0, c.depths[k], 0))) << "plane " << k;
        EXPECT_EQ(colourOf(plane), c.colours[k]) << "plane " << k;
        // Red also differs by shape: it shows the cross, green does not.
        for (int i = 0; i < plane.transform().childCount(); ++i)
            EXPECT_EQ(plane.transform().child(i)->getComponent<engine::MeshRenderer>()->enabled, c.colours[k] == kRed)
                << "plane " << k << ", " << plane.transform().child(i)->name();
        ++k;
    }
    EXPECT_EQ(k, c.colours.size());
    // The rest of the pool stays parked, in the template's colour.
    const glm::vec4 templateColour = colourOf(*box().Plane);
    for (size_t rest = k; rest < box().Planes.size(); ++rest) {
        EXPECT_TRUE(parked(rest)) << rest;
        EXPECT_EQ(colourOf(*box().Planes[rest]), templateColour) << rest;
    }
    EXPECT_EQ(templateColour, glm::vec4(1, 1, 1, 0.5f));
}

TEST_F(BoxTest, GuidesFollowThePieceAndAReturnToAValidSpotRecoloursThem) {
    frame();
    fill({{3, 3, 1}, {3, 3, 2}, {3, 3, 3}});
    holdPiece("TextCube_1");
    press();  // (3, 3) is full to the top
    ASSERT_FALSE(box().isPut);
    EXPECT_EQ(colourOf(*box().Planes[0]), kRed);

    drag(101, 0);  // one row on, over empty floor
    ASSERT_TRUE(box().isPut);
    EXPECT_EQ(box().GirPos, glm::vec2(3, 4));
    EXPECT_EQ(colourOf(*box().Planes[0]), kGreen);
    EXPECT_FALSE(box().Planes[0]->transform().child(0)->getComponent<engine::MeshRenderer>()->enabled) << "the cross goes with the red";
    EXPECT_TRUE(near(box().Planes[0]->transform().position(), box().GetPos(glm::vec3(3, 4, 1)) - glm::vec3(0, 0.075f, 0)));
}

TEST_F(BoxTest, GuidesOnAnEmptyGridReadEveryStackAsEmpty) {
    frame();
    holdPiece("TextCube_4");
    box().EmptyGrid();
    box().CreateCouldAuxiliaryUI(held().getComponent<TextCube>()->EachCubePos, glm::vec2(3, 3));
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(colourOf(*box().Planes[k]), kGreen) << k;
}

}  // namespace
