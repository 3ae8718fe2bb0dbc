// The UI as one run of triangles: the items keep their drawing order, a rectangle carries its
// shape for the rounded corners, and a glyph's atlas place is not turned upside down.
#include <gtest/gtest.h>

#include "platform/render/UiVertices.h"

using namespace engine;
using render::DrawList;
using render::GlyphQuad;
using render::UiItem;
using render::UiVertex;

namespace {

UiItem rectangle(Rect rect, glm::vec4 color, float cornerRadius) {
    UiItem item;
    item.rect = rect;
    item.color = color;
    item.cornerRadius = cornerRadius;
    return item;
}

UiItem label(std::size_t firstGlyph, std::size_t glyphCount) {
    UiItem item;
    item.kind = UiItem::Kind::Label;
    item.firstGlyph = firstGlyph;
    item.glyphCount = glyphCount;
    return item;
}

// The corners of one quad's six vertices, as (x, y) pairs of `what` in it.
std::vector<glm::vec2> corners(const std::vector<UiVertex>& vertices, std::size_t quad, glm::vec2 UiVertex::*what) {
    std::vector<glm::vec2> out;
    for (std::size_t i = quad * render::kVerticesPerUiQuad; i < (quad + 1) * render::kVerticesPerUiQuad; ++i)
        out.push_back(vertices[i].*what);
    return out;
}

TEST(UiVerticesTest, ItemsKeepTheirOrderAndEachQuadIsTwoTrianglesOfItsOwn) {
    DrawList list;
    list.glyphs = {GlyphQuad{{0, 0}, {1, 1}, {0, 0}, {1, 1}, {1, 1, 1, 1}},  // another label's, not drawn here
                   GlyphQuad{{10, 20}, {18, 32}, {0.25f, 0.5f}, {0.375f, 0.75f}, {0, 0, 0, 1}},
                   GlyphQuad{{20, 20}, {26, 32}, {0.5f, 0.5f}, {0.625f, 0.75f}, {0, 0, 0, 0.5f}}};
    const glm::vec4 blue{0, 0, 1, 1}, red{1, 0, 0, 0.8f};
    list.ui = {rectangle({100, 200, 40, 10}, blue, 6), label(1, 2), rectangle({0, 0, 8, 8}, red, 0)};
    std::vector<UiVertex> vertices(3);  // whatever a frame before left
    render::buildUiVertices(list, vertices);

    ASSERT_EQ(vertices.size(), 4u * render::kVerticesPerUiQuad) << "a rectangle, two glyphs, a rectangle";
    // The first rectangle: its corners, pixels from its centre at them, its shape at every vertex.
    const std::vector<glm::vec2> panel{{100, 200}, {140, 200}, {140, 210}, {100, 200}, {140, 210}, {100, 210}};
    EXPECT_EQ(corners(vertices, 0, &UiVertex::position), panel);
    const std::vector<glm::vec2> fromCentre{{-20, -5}, {20, -5}, {20, 5}, {-20, -5}, {20, 5}, {-20, 5}};
    EXPECT_EQ(corners(vertices, 0, &UiVertex::pixel), fromCentre);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(vertices[i].shape, glm::vec4(40, 10, 6, 0)) << "vertex " << i;
        EXPECT_EQ(vertices[i].color, blue) << "vertex " << i;
    }
    // The label's first glyph: y up on the screen, v down in the atlas, so the top-left corner of
    // the quad (min.x, max.y) takes uvMin.
    const std::vector<glm::vec2> glyph{{10, 20}, {18, 20}, {18, 32}, {10, 20}, {18, 32}, {10, 32}};
    EXPECT_EQ(corners(vertices, 1, &UiVertex::position), glyph);
    const std::vector<glm::vec2> atlas{{0.25f, 0.75f}, {0.375f, 0.75f}, {0.375f, 0.5f},
                                       {0.25f, 0.75f}, {0.375f, 0.5f},  {0.25f, 0.5f}};
    EXPECT_EQ(corners(vertices, 1, &UiVertex::uv), atlas);
    EXPECT_EQ(vertices[6].shape.w, 1.0f) << "a glyph samples the atlas";
    EXPECT_EQ(vertices[2 * 6].position, glm::vec2(20, 20)) << "the second glyph follows the first";
    EXPECT_EQ(vertices[2 * 6].color, glm::vec4(0, 0, 0, 0.5f));
    // Drawn last, so on top: the second rectangle.
    EXPECT_EQ(vertices[3 * 6 + 2].position, glm::vec2(8, 8));
    EXPECT_EQ(vertices[3 * 6].color, red);
    EXPECT_EQ(vertices[3 * 6].shape, glm::vec4(8, 8, 0, 0));
}

TEST(UiVerticesTest, AListWithoutUiHasNoVerticesAndNoUiCall) {
    DrawList list;
    std::vector<UiVertex> vertices(6);
    render::buildUiVertices(list, vertices);
    EXPECT_TRUE(vertices.empty());
    EXPECT_EQ(list.drawCalls(), 0);
}

}  // namespace
