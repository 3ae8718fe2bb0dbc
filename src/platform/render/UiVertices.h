// The UI of a draw list as one run of triangles, so that a renderer draws the whole of it in one
// call: every rectangle and every glyph quad, in the list's drawing order, two triangles each.
// Within one call GL blends triangles in the order given, so later items still land on top.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/DrawList.h"

namespace engine::render {

struct UiVertex {
    glm::vec2 position{0.0f};  // screen pixels, y up
    glm::vec2 uv{0.0f};        // a glyph's: its place in the atlas (v down)
    glm::vec4 color{1.0f};
    glm::vec2 pixel{0.0f};     // a rectangle's: pixels from its centre
    glm::vec4 shape{0.0f};     // a rectangle's width, height and corner radius; w is 1 for a glyph
};

inline constexpr int kVerticesPerUiQuad = 6;

// Fills `out` (emptied first) with the vertices of `list.ui`.
void buildUiVertices(const DrawList& list, std::vector<UiVertex>& out);

}  // namespace engine::render
