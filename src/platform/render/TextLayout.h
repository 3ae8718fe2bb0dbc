// Lays a label out in the baked font: UTF-8 decoded (code points the atlas lacks become '?'),
// scaled from reference pixels to the screen, word-wrapped to its rectangle's width, broken at
// '\n' and placed by its alignment. Pure arithmetic; the renderer draws the quads.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"

namespace engine::render {

// One glyph on the screen: corners in screen pixels (y up), atlas coordinates 0..1 (v down).
struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;  // uvMin at min.x and max.y (the glyph's top-left)
    glm::vec4 color;
};

// Appends the quads of `runs` laid out in `rect` at `fontSize` reference pixels, `scale` screen
// pixels per reference pixel. Spaces make no quads.
void layoutText(const std::vector<TextRun>& runs, float fontSize, float scale, TextAlignment alignment,
                const Rect& rect, std::vector<GlyphQuad>& out);

}  // namespace engine::render
