// The desktop renderer: an engine service that draws the scene and the UI in frame step 9 with
// OpenGL 3.3 core. Needs the window's GL context to be current whenever a frame runs.
// Meshes are drawn instanced: one call per run of objects sharing a mesh (all opaque objects of a
// kind at once; transparent ones in their back-to-front order). Text and RichText labels are drawn
// in the baked font, one draw call per label.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Engine.h"
#include "platform/MeshRenderer.h"
#include "platform/gl/TextLayout.h"

namespace engine {
class Camera;
}

namespace engine::gl {

class GlRenderer : public Service {
public:
    GlRenderer() = default;
    ~GlRenderer() override;

    // The renderer of the running engine (made on first use; make it once the GL context exists).
    static GlRenderer& current() { return Engine::current().service<GlRenderer>(); }

    void step(FrameStep step) override;

    // False: frames run without drawing (a window being closed). True by default.
    void setDrawing(bool drawing) { drawing_ = drawing; }
    // Shaders or buffers could not be made; the first reason, else empty. Nothing is drawn then.
    const std::string& failure() const { return failure_; }
    // Meshes and UI rectangles drawn in the last frame.
    int meshesDrawn() const { return meshesDrawn_; }
    int imagesDrawn() const { return imagesDrawn_; }
    int textsDrawn() const { return textsDrawn_; }
    // Draw calls issued in the last frame, scene and UI together.
    int drawCalls() const { return drawCalls_; }

    static constexpr glm::vec3 kTowardsLight{0.35f, 0.8f, 0.5f};  // world space, before normalising
    static constexpr float kAmbient = 0.45f;                       // share of light on faces in shadow
    static constexpr glm::vec4 kBackground{0.93f, 0.86f, 0.78f, 1.0f};

private:
    struct MeshBuffers {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        int vertexCount = 0;
    };
    struct DrawItem {
        Mesh mesh;
        glm::vec4 color;
        glm::mat4 model;
        float depth;  // along the camera's view, for sorting the transparent ones
    };
    // What the lit shader reads per instance, in the order of its attributes.
    struct Instance {
        glm::mat4 model;
        glm::mat3 normalMatrix;
        glm::vec4 color;
    };
    static_assert(sizeof(Instance) == 29 * sizeof(float), "the instance attributes read tightly packed floats");

    bool ensureReady();
    void drawScene();
    void collectParticles(const Camera& camera, const glm::mat4& view);
    void drawUi(int width, int height);
    void drawItems(const std::vector<DrawItem>& items, size_t firstInstance);
    void pointInstanceAttributes(size_t firstInstance);
    void drawText(const Text& text, const Rect& rect, float scale);

    bool ready_ = false;
    bool drawing_ = true;
    std::string failure_;
    unsigned litProgram_ = 0;
    unsigned uiProgram_ = 0;
    std::array<MeshBuffers, 6> meshes_{};  // by Mesh
    unsigned instanceBuffer_ = 0;
    std::vector<Instance> instances_;      // kept between frames to keep their capacity
    unsigned uiVertexArray_ = 0;
    unsigned uiVertexBuffer_ = 0;
    unsigned textProgram_ = 0;
    unsigned textVertexArray_ = 0;
    unsigned textVertexBuffer_ = 0;
    unsigned atlasTexture_ = 0;
    int textsDrawn_ = 0;
    int drawCalls_ = 0;
    std::vector<GlyphQuad> glyphs_;  // kept between frames to keep their capacity
    std::vector<float> textVertices_;
    std::vector<TextRun> plainRun_;
    int meshesDrawn_ = 0;
    int imagesDrawn_ = 0;
    std::vector<DrawItem> opaque_;       // kept between frames to keep their capacity
    std::vector<DrawItem> transparent_;
};

}  // namespace engine::gl
