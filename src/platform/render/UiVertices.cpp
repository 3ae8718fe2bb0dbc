#include "platform/render/UiVertices.h"

namespace engine::render {

namespace {

// A quad's corners as two triangles, counter-clockwise: 0 is the low side, 1 the high one.
constexpr glm::vec2 kCorners[kVerticesPerUiQuad] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};

void addRectangle(const UiItem& item, std::vector<UiVertex>& out) {
    const glm::vec2 origin{item.rect.x, item.rect.y}, size{item.rect.width, item.rect.height};
    const glm::vec4 shape{size, item.cornerRadius, 0.0f};
    for (const glm::vec2& corner : kCorners)
        out.push_back({origin + corner * size, glm::vec2(0.0f), item.color, (corner - 0.5f) * size, shape});
}

void addGlyph(const GlyphQuad& quad, std::vector<UiVertex>& out) {
    const glm::vec4 glyph{0.0f, 0.0f, 0.0f, 1.0f};
    for (const glm::vec2& corner : kCorners) {
        const glm::vec2 position = glm::mix(quad.min, quad.max, corner);
        // uvMin is the glyph's top-left (min.x, max.y): v runs the other way from y.
        const glm::vec2 uv{glm::mix(quad.uvMin.x, quad.uvMax.x, corner.x), glm::mix(quad.uvMax.y, quad.uvMin.y, corner.y)};
        out.push_back({position, uv, quad.color, glm::vec2(0.0f), glyph});
    }
}

}  // namespace

void buildUiVertices(const DrawList& list, std::vector<UiVertex>& out) {
    out.clear();
    for (const UiItem& item : list.ui) {
        if (item.kind == UiItem::Kind::Rectangle) {
            addRectangle(item, out);
            continue;
        }
        for (std::size_t i = item.firstGlyph; i < item.firstGlyph + item.glyphCount; ++i) addGlyph(list.glyphs[i], out);
    }
}

}  // namespace engine::render
