// The draw list: what one frame shows, as plain data built from the scene with no GL in it. A
// renderer only submits it, one draw call per mesh batch and one for the whole UI, in this order:
//   1. the opaque mesh instances, grouped by mesh kind so that each kind is one call whatever its
//      colours;
//   2. the transparent ones, back to front so that what is nearer blends over what is behind; one
//      call per run of one kind in that order;
//   3. the UI: rectangles and labels in the canvases' drawing order, later ones on top, all in one
//      call (see UiVertices.h).
// Particles are paper strips: quads facing the camera, batched with the meshes of their alpha.
// So drawCalls() is what submitting the list costs, and budgets and tests read it headless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiLayout.h"
#include "platform/world/Camera.h"
#include "platform/world/MeshRenderer.h"

namespace engine::render {

struct MeshInstance {
    Mesh mesh = Mesh::Cube;
    glm::mat4 model{1.0f};  // local to world
    glm::vec4 color{1.0f};  // alpha below 1 makes it transparent
    float depth = 0.0f;     // eye-space z: the farther, the more negative
    bool particle = false;  // a strip of a particle system's paper (a Quad)
};

// Instances [first, first + count) of one list, all of one mesh kind: one instanced draw call.
struct MeshBatch {
    Mesh mesh = Mesh::Cube;
    std::size_t first = 0;
    std::size_t count = 0;
};

// A UI rectangle (an Image) or a label (a Text's glyph quads), in screen pixels.
struct UiItem {
    enum class Kind { Rectangle, Label };
    Kind kind = Kind::Rectangle;
    Rect rect;                  // Rectangle: where, y up
    glm::vec4 color{1.0f};      // Rectangle: its colour
    float cornerRadius = 0.0f;  // Rectangle: screen pixels
    std::size_t firstGlyph = 0; // Label: its quads in DrawList::glyphs
    std::size_t glyphCount = 0;
};

// The scene's one light: a directional light plus ambient. A face lit head-on gets the whole of its
// colour; a face turned away from the light still gets kAmbient of it.
inline constexpr glm::vec3 kTowardsLight{0.35f, 0.8f, 0.5f};  // world space, before normalising
inline constexpr float kAmbient = 0.45f;                       // share of light on faces in shadow

struct DrawList {
    int screenWidth = 1;  // pixels, at least 1
    int screenHeight = 1;
    Rect frame{0, 0, 1, 1};  // the game's frame on the screen: the world is drawn only in it
    // What the whole screen is cleared to first: the colour of a UI rectangle over the whole
    // screen, else the main camera's background, else this.
    static constexpr glm::vec4 kNoCameraBackground{0.93f, 0.86f, 0.78f, 1.0f};
    glm::vec4 background = kNoCameraBackground;
    bool hasCamera = false;  // without a main camera the scene is not drawn, only the UI
    glm::mat4 view{1.0f};            // world to eye, the main camera's
    glm::mat4 projection{1.0f};      // eye to clip
    glm::mat4 viewProjection{1.0f};  // projection * view
    glm::vec3 cameraPosition{0.0f};  // world space

    std::vector<MeshInstance> opaque;       // grouped by mesh kind
    std::vector<MeshInstance> transparent;  // back to front
    std::vector<MeshBatch> opaqueBatches;   // into `opaque`
    std::vector<MeshBatch> transparentBatches;
    std::size_t particleCount = 0;  // of the instances above, how many are particles

    std::vector<UiItem> ui;  // in drawing order
    std::vector<GlyphQuad> glyphs;
    // Where the opaque instances are grouped by kind while the list is built; kept, like the
    // rest, for its capacity.
    std::vector<MeshInstance> groupingScratch;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> sortingKeys;  // the transparent ones' depths and places

    std::size_t meshInstanceCount() const { return opaque.size() + transparent.size(); }
    int drawCalls() const { return int(opaqueBatches.size() + transparentBatches.size() + (ui.empty() ? 0 : 1)); }
    // Empties the list and keeps its capacity for the next frame.
    void clear();
};

// What a frame is drawn from: the scene, its UI, the camera it is seen through (none: only the
// UI is drawn) and the screen, in pixels.
struct DrawSource {
    const Scene& scene;
    const UiSystem& ui;
    const Camera* camera = nullptr;
    int screenWidth = 1;
    int screenHeight = 1;
};

// Fills `out` with what `source` shows, and nothing else: the same source gives the same list.
void buildDrawList(const DrawSource& source, DrawList& out);
// The engine's scene, UI and main camera, at its input's screen size.
DrawSource drawSourceOf(Engine& engine);

}  // namespace engine::render
